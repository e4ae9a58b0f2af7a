/*
 * Wraps a platform DIB section and caches its bits pointer, size, bit count and drawing context
 * beside it. Create and the destructor both call Release first, which zeroes every field. As a
 * result, a failed Create leaves the object empty rather than holding a stale section. Load makes
 * the section through Create from inside the picture loader's callbacks.
 */
#include "dib/CDIBitmap.h"

#include "draw/CGraphicLoader.h"
#include "draw/PictureLoad.h"
#include "platform/display/DibSection.h"

CDIBitmap::CDIBitmap() = default;

CDIBitmap::~CDIBitmap()
{
    Release();
}

int CDIBitmap::Create(int width, int height, int bitCount)
{
    Release();
    m_hBitmap = platform::DibSection::Create(width, height, bitCount);
    if (!m_hBitmap) return 1;
    m_lpBits = m_hBitmap->Bits();
    m_nWidth = width;
    m_nHeight = height;
    m_nBpp = bitCount;
    m_hDC = m_hBitmap->GetDC();
    return 0;
}

int CDIBitmap::Load(const std::string& fileName, int bitCount)
{
    // The loader calls makePixels with the image size, which runs Create. The copy callback
    // succeeds only for a 32-bit section, writing rows at the section's pitch; otherwise the image
    // is painted through m_hDC.
    const PictureLoad loaded = LoadPicture(
        fileName, {.makePixels = [&](int w, int h) { return Create(w, h, bitCount) == 0; },
                   .beginPaint = [&] { return m_hDC; },
                   .endPaint = [] {},
                   .copy =
                       [&](CGraphicLoader& loader) {
                           return bitCount == 32 && loader.CopyTo32(reinterpret_cast<DWORD*>(m_lpBits),
                                                                    m_hBitmap->Pitch()) == 0;
                       }});
    return BitmapLoadResult(loaded);
}

int CDIBitmap::GetSize(int* width, int* height)
{
    // A zero context is the empty state, so this also fails after a failed Create.
    if (!m_hDC) return 1;
    *width = m_nWidth;
    *height = m_nHeight;
    return 0;
}

int CDIBitmap::Release()
{
    m_hDC = nullptr;
    m_hBitmap.reset();
    m_lpBits = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBpp = 0;
    return 0;
}
