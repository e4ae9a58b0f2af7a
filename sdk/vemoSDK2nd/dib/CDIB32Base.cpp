/*
 * Stores a 32-bit image either in a DIB section (when m_bUseDIBSection is set) or in a raw block
 * aligned to 8 bytes. Alongside it, a table of row pointers and a surface record are filled by
 * CreateSurface and emptied by Release. Every load starts with Release and allocates through
 * CreateSurface, so a failed load leaves m_bLoaded false. Files with the kzb suffix hold a header
 * and raw or LZSS-packed pixels and are marked alpha images. Other pictures go through the graphic
 * loader or CDIBitmap, end with the fourth byte of each pixel at 0, and take their colour key from
 * the top-left pixel.
 */
#include "dib/CDIB32Base.h"

#include "log/CErrorLog.h"
#include "dib/CDIBitmap.h"
#include "draw/CGraphicLoader.h"
#include "draw/PictureLoad.h"
#include "file/CFile.h"
#include "file/FilePath.h"
#include "file/Lzss.h"
#include "platform/display/DibSection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Assembles the word from little-endian bytes whatever the host's byte order.
DWORD Read32(const BYTE* p)
{
    return p[0] | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

// The kzb header read here has width at byte 4, height at 8, a packed flag at 12 and the pixel
// byte count at 16.
constexpr std::size_t kKzbHeaderSize = 24;
// DIBs larger than this are refused.
constexpr long long kMaxDIBBytes = 1LL << 30;

} // namespace

CDIB32Base::CDIB32Base() = default;

CDIB32Base::~CDIB32Base()
{
    Release();
}

// Intersects the rectangle with the surface, a null rectangle meaning the whole surface. For
// example, surface 0,0,100,50 and rectangle -10,10,30,80 give 0,10,30,50. The result can be empty
// (left >= right), and loops over it then do nothing.
RECT* CDIB32Base::ClipRect(const SSurfaceInfo& info, RECT* result, const RECT* rect)
{
    const RECT& P = info.rcRect;
    const RECT Q = rect ? *rect : P;
    *result = RECT{std::max(Q.left, P.left), std::max(Q.top, P.top), std::min(Q.right, P.right),
                   std::min(Q.bottom, P.bottom)};
    return result;
}

// ---------------------------------------------------------------- storage

int CDIB32Base::Create(int width, int height)
{
    const int r = CreateSurface(width, height);
    // Only Create fills the new pixels with the fill colour; CreateSurface alone leaves them as
    // allocated.
    if (r == 0) Clear(0xFFFFFFFFu, nullptr);
    return r;
}

int CDIB32Base::CreateSurface(int width, int height)
{
    // Releasing first means any failure below leaves the object empty, not holding the old image.
    Release();
    if (width <= 0 || height <= 0) return 1;
    // Computed in long long so that, for example, 40000 x 40000 x 4 does not overflow. Exactly
    // 16384 x 16384 x 4 = 2^30 is still accepted.
    const long long bytes = static_cast<long long>(width) * height * 4;
    if (bytes > kMaxDIBBytes) return 1;
    if (m_bUseDIBSection) {
        m_hBitmap = platform::DibSection::Create(width, height, 32);
        if (!m_hBitmap) return 1;
        m_lpBits = m_hBitmap->Bits();
        // The DC belongs to the DIB section, which is why Release drops both together.
        m_hDC = m_hBitmap->GetDC();
    } else {
        m_lpRawBlock.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(bytes) + 7]);
        if (!m_lpRawBlock) return 1;
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(m_lpRawBlock.get());
        // The 7 spare bytes let the start move up to the next multiple of 8. An address ending in
        // 3 is advanced by (8 - 3) & 7 = 5 bytes, while an aligned one moves 0.
        m_lpBits = m_lpRawBlock.get() + ((8 - (at & 7)) & 7);
    }
    m_aRowTable.Resize(height);
    // A failed row table releases the freshly made pixels as well.
    if (!m_aRowTable.get()) {
        Release();
        return 1;
    }
    m_rcRect = RECT{0, 0, width, height};
    // Rows have no padding and run top-down, so the whole image is width x height contiguous
    // words.
    m_lPitch = width * 4;
    for (int i = 0; i < height; ++i)
        m_aRowTable[i] = m_lpBits + static_cast<std::size_t>(i) * m_lPitch;
    m_sInfo.bValid = true;
    m_sInfo.lpBits = m_lpBits;
    m_sInfo.lPitch = m_lPitch;
    m_sInfo.rcRect = m_rcRect;
    m_bLocked = false;
    m_nMemoryType = 0;
    return 0;
}

int CDIB32Base::Release()
{
    m_hDC = nullptr;
    m_hBitmap.reset();
    m_lpRawBlock.reset();
    m_lpBits = nullptr;
    m_aRowTable.Free();
    m_bLoaded = false;
    m_bAlpha = false;
    m_sInfo = SSurfaceInfo{};
    m_rcRect = RECT{0, 0, 0, 0};
    m_lPitch = 0;
    return 0;
}

int CDIB32Base::Clear(DWORD colour, const RECT* rect)
{
    if (!m_lpBits) return 1;
    // Because 0xFFFFFFFF stands for the fill colour, Clear cannot write that exact value itself.
    const DWORD value = colour == 0xFFFFFFFFu ? m_dwFillColor : colour;
    // Rectangles reaching outside the image are cut to it.
    RECT rc;
    ClipRect(&rc, rect);
    for (long long y = rc.top; y < rc.bottom; ++y) {
        BYTE* p = m_aRowTable[static_cast<int>(y)] + static_cast<std::size_t>(rc.left) * 4;
        for (long long x = rc.left; x < rc.right; ++x, p += 4)
            std::memcpy(p, &value, 4);
    }
    return 0;
}

int CDIB32Base::SetColorKeyRGB(int r, int g, int b)
{
    // Builds the key with the alpha byte 0; r=1, g=2, b=3 give 0x010203.
    m_dwColorKey = static_cast<DWORD>(r) * 0x10000u + static_cast<DWORD>(g) * 0x100u + static_cast<DWORD>(b);
    return 0;
}

int CDIB32Base::SetColorKeyPos(int x, int y)
{
    if (x < m_rcRect.left || y < m_rcRect.top || x >= m_rcRect.right || y >= m_rcRect.bottom) return 1;
    // The key keeps only the RGB bits. GetAlphaAt compares whole pixels to it, so a pixel matches
    // only when its fourth byte is 0.
    m_dwColorKey = GetPixel(x, y) & 0xFFFFFF;
    return 0;
}

DWORD CDIB32Base::GetPixel(int x, int y) const
{
    // Outside the image this answers 0, which is indistinguishable from a pixel whose value is 0.
    if (!m_lpBits || x < 0 || y < 0 || x >= m_rcRect.right || y >= m_rcRect.bottom) return 0;
    DWORD v;
    std::memcpy(&v, m_aRowTable[y] + static_cast<std::size_t>(x) * 4, 4);
    return v;
}

void CDIB32Base::GetSize(int* width, int* height) const
{
    *width = m_lpBits ? m_rcRect.right : 0;
    *height = m_lpBits ? m_rcRect.bottom : 0;
}

int CDIB32Base::ClearAlpha()
{
    if (!m_lpBits) return 0;
    // One loop covers the whole image because rows are contiguous; index i*4+3 is the fourth byte
    // in memory of pixel i.
    const std::size_t n = static_cast<std::size_t>(m_rcRect.right) * m_rcRect.bottom;
    for (std::size_t i = 0; i < n; ++i)
        m_lpBits[i * 4 + 3] = 0;
    return 0;
}

bool CDIB32Base::IsAlpha()
{
    return m_bAlpha;
}

bool& CDIB32Base::GetAlphaFlagRef()
{
    // Hands out the flag itself so that callers can set or clear it directly.
    return m_bAlpha;
}

int CDIB32Base::GetAlphaAt(int x, int y)
{
    const bool inside = m_lpBits && x >= 0 && y >= 0 && x < m_rcRect.right && y < m_rcRect.bottom;
    if (!inside) return 0;
    const DWORD p = GetPixel(x, y);
    // Alpha images report their stored top byte. Other images report 0 for a key-coloured pixel
    // and 255 for any other.
    if (m_bAlpha) return static_cast<int>(p >> 24);
    return p == m_dwColorKey ? 0 : 255;
}

// ---------------------------------------------------------------- loading

int CDIB32Base::Load(std::string fileName, bool)
{
    Release();
    std::string suffix = CFile::GetSuffixOf(fileName);
    // The suffix is lower-cased first, so "KZB" also takes the alpha path.
    ToLowerMbcs(suffix);
    if (suffix == "kzb") {
        const int r = LoadAlphaImageFile(fileName);
        if (r == 0) {
            // The key is taken from the top-left pixel, but since m_bAlpha is set, GetAlphaAt
            // reads the stored byte instead of the key.
            SetColorKeyPos(0, 0);
            m_bLoaded = true;
            m_bAlpha = true;
        }
        return r;
    }
    if (m_bUseDIBSection) {
        const int r = LoadThroughGraphicLoader(fileName);
        if (r == 0) {
            SetColorKeyPos(0, 0);
            m_bLoaded = true;
        }
        return r;
    }
    // This path sets m_bLoaded and the colour key itself, only on success.
    return LoadThroughDIBitmap(fileName);
}

int CDIB32Base::LoadAlphaImageFile(const std::string& fileName)
{
    CFile file;
    if (file.Read(fileName) != 0) return 1;
    const BYTE* data = static_cast<const BYTE*>(file.GetMemory());
    // A null memory block counts as size 0 and so fails the header check.
    const std::size_t size = data ? file.GetSize() : 0;
    if (size < kKzbHeaderSize) {
        Err.Out("CDIB32Base::Load kzbファイル %s がヘッダより短い", fileName.c_str());
        return 1;
    }
    const LONG width = static_cast<LONG>(Read32(data + 4));
    const LONG height = static_cast<LONG>(Read32(data + 8));
    const DWORD packed = Read32(data + 12);
    const DWORD count = Read32(data + 16);
    // The header must describe the pixels it announces: width x height x 4
    // bytes, counted without overflow.
    if (width <= 0 || height <= 0 ||
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4u != count) {
        Err.Out("CDIB32Base::Load kzbファイル %s のヘッダが画素数と合わない", fileName.c_str());
        return 2;
    }
    // CreateSurface still refuses images over 2^30 bytes even when the header is consistent.
    if (CreateSurface(width, height) != 0) return 2;
    const BYTE* pixels = data + kKzbHeaderSize;
    const std::size_t stored = size - kKzbHeaderSize;
    if (packed == 0) {
        // Stored bytes beyond count are ignored.
        if (stored < count) {
            Err.Out("CDIB32Base::Load kzbファイル %s の画素が足りない", fileName.c_str());
            return 3;
        }
        std::memcpy(m_lpBits, pixels, count);
        return 0;
    }
    // The decoder is given the surface as output with a capacity of exactly count bytes.
    if (LzssDecode(pixels, static_cast<DWORD>(stored), m_lpBits, count) != LZSS_OK) {
        Err.Out("CDIB32Base::Load kzbファイル %s の圧縮データが壊れている", fileName.c_str());
        return 3;
    }
    return 0;
}

int CDIB32Base::LoadThroughGraphicLoader(const std::string& fileName)
{
    int pitch = 0;
    bool copied = false;
    const PictureLoad loaded =
        LoadPicture(fileName, {.makePixels =
                                   [&](int w, int h) {
                                       // The pitch is recorded when the surface is made, so the
                                       // copy below uses the same row width.
                                       pitch = w * 4;
                                       return CreateSurface(w, h) == 0;
                                   },
                               .beginPaint = [&] { return m_hDC; },
                               .endPaint = [] {},
                               .copy =
                                   [&](CGraphicLoader& loader) {
                                       copied =
                                           loader.CopyTo32(reinterpret_cast<DWORD*>(m_lpBits), pitch) == 0;
                                       return copied;
                                   }});
    const int result = BitmapLoadResult(loaded);
    // Drawing may leave values in the fourth byte; a copied picture has 0 there.
    if (result == 0 && !copied) ClearAlpha();
    return result;
}

int CDIB32Base::LoadThroughDIBitmap(const std::string& fileName)
{
    CDIBitmap bitmap;
    if (bitmap.Load(fileName, 32) != 0) return 1;
    int width = 0;
    int height = 0;
    if (bitmap.GetSize(&width, &height) != 0) return 2;
    if (CreateSurface(width, height) != 0) return 3;
    // The CDIBitmap's bits are copied in one block of width x height words, read as rows as
    // tightly packed as the surface's.
    std::memcpy(m_lpBits, bitmap.GetBits(), static_cast<std::size_t>(width) * height * 4);
    // Clearing the fourth byte makes loaded pixels comparable to the colour key set just below.
    ClearAlpha();
    m_bLoaded = true;
    SetColorKeyPos(0, 0);
    return 0;
}
