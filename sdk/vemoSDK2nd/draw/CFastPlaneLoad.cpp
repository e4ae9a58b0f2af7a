// Loading image files into a fast plane.
#include "dib/CDIB32.h"
#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "draw/CGraphicLoader.h"
#include "draw/SurfaceType.h"
#include "draw/blit/CopyBltWorker.h"
#include "file/CFile.h"
#include "file/FilePath.h"
#include "log/CErrorLog.h"

#include <cstring>
#include <memory>

namespace {

int DisplayType()
{
    CFastDraw* screen = CFastDraw::GetCurrent();
    return screen ? screen->GetPrimarySurfaceType() : 0;
}

} // namespace

// The name "#notdefined#" loads nothing and returns 0, leaving the plane as it was.
int CFastPlane::InnerLoad(std::string fileName, bool)
{
    if (fileName == "#notdefined#") return 0;

    std::string suffix = CFile::GetSuffixOf(fileName);
    // The suffix is lowered before the test, so "KZB" and "kzb" both take the alpha path; only on
    // success is the colour key set to the pixel at (0, 0) and the plane marked alpha.
    ToLowerMbcs(suffix);
    if (suffix == "kzb") {
        const int r = LoadAlphaImage(fileName);
        if (r == 0) {
            SetColorKeyPos(0, 0);
            m_bAlpha = true;
        }
        return r;
    }

    // DisplayType gives 0 when the thread has no screen, so with no screen the type is compared as
    // 0.
    if (DisplayType() == SurfaceType::Palette8) {
        // An 8-bit display: the image goes through a DIB into a 555 plane.
        CDIB32 dib;
        if (!dib.GetDIB32BasePtr()) return 1;
        dib.GetDIB32BasePtr()->UseDIBSection(true);
        const int r = dib.Load(fileName, false);
        if (r != 0) return r;
        int width = 0;
        int height = 0;
        dib.GetSize(&width, &height);
        // Each failing step has its own result: 1 read, 2 no reader, 3 size, 4 surface, 5 no
        // drawing context, 6 drawing, 7 release. A DIB load error passes its own code through.
        if (InnerCreateSurface(width, height, false, false) != 0) return 4;
        BltFromDIB32(&dib, 0, 0);
        m_bLoadedFor8Bit = true;
        m_bAlpha = false;
        ApplyColorKey();
        return 0;
    }

    CFile file;
    if (file.Read(fileName) != 0) return 1;
    Factory<CGraphicLoader>* factory = GraphicLoaderFactory().GetFactory();
    std::unique_ptr<CGraphicLoader> loader(factory ? factory->Create() : nullptr);
    if (!loader) return 2;
    if (loader->Load(&file) != 0) {
        // No reader took the file. One that calls itself a bitmap was named
        // already by the bitmap reader's checks; anything else is named here.
        const auto* bytes = static_cast<const unsigned char*>(file.GetMemory());
        // A file with no memory counts as 0 bytes, so the "BM" test never touches it.
        const std::size_t size = bytes ? file.GetSize() : 0;
        if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M')
            Err.Out("CFastPlane::Load 読めない画像 %s (%zu バイト)", fileName.c_str(), size);
        return 2;
    }
    int width = 0;
    int height = 0;
    if (loader->GetSize(&width, &height) != 0) return 3;
    if (InnerCreateSurface(width, height, false, false) != 0) return 4;
    HDC dc = BeginPaint();
    if (!dc) return 5;
    // EndPaint runs on both outcomes, so the context from BeginPaint is always given back before
    // returning.
    if (loader->Draw(dc) != 0) {
        EndPaint();
        return 6;
    }
    EndPaint();
    if (loader->Release() != 0) return 7;
    if (m_nSurfaceType == SurfaceType::BGRX32 || m_nSurfaceType == SurfaceType::RGBX32) {
        // Drawing may leave values in the fourth byte; it is always 0 here.
        if (Lock() == 0) {
            for (int y = 0; y < m_nHeight; ++y) {
                // Rows lie lPitch bytes apart, and only the first m_nWidth * 4 bytes of each row
                // are touched, so any padding at the row end is left alone.
                BYTE* p = m_sSurfaceInfo.lpBits + static_cast<std::ptrdiff_t>(y) * m_sSurfaceInfo.lPitch;
                for (BYTE* end = p + static_cast<std::ptrdiff_t>(m_nWidth) * 4; p < end; p += 4) {
                    DWORD v;
                    std::memcpy(&v, p, 4);
                    // Only the low three bytes are kept. For example, a stored 0xFF102030 becomes
                    // 0x00102030; memcpy reads and writes it without alignment needs.
                    v &= 0x00FFFFFF;
                    std::memcpy(p, &v, 4);
                }
            }
            Unlock();
        }
    }
    m_bAlpha = false;
    ApplyColorKey();
    return 0;
}

// Reads the file through a DIB section into a plane created with alpha. The pixels are copied as
// ARGB only when the plane's type is an alpha type; otherwise the plane stays as created.
int CFastPlane::LoadAlphaImage(std::string fileName)
{
    CDIB32 dib;
    CDIB32Base* image = dib.GetDIB32BasePtr();
    if (!image) return 1;
    image->UseDIBSection(true);
    const int r = dib.Load(fileName, false);
    if (r != 0) return r;
    int width = 0;
    int height = 0;
    dib.GetSize(&width, &height);
    InnerCreateSurface(width, height, true, false);
    // Lock comes before the validity check, so the failure path below must unlock.
    if (Lock() != 0) return 1;
    const SSurfaceInfo& pixels = *image->GetSurfaceInfo();
    if (!pixels.bValid) {
        Unlock();
        return 1;
    }
    if (m_nSurfaceType >= SurfaceType::A565 && m_nSurfaceType <= SurfaceType::ABGR)
        CopyBltWorker({&m_sSurfaceInfo, m_nSurfaceType, &pixels, SurfaceType::ARGB, {}});
    Unlock();
    return 0;
}
