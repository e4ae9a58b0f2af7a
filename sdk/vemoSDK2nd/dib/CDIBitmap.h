#pragma once

#include "platform/display/DrawContext.h"
#include "platform/Types.h"

#include <memory>
#include <string>

namespace platform {
class DibSection;
}

// A top-down DIB section of 16, 24 or 32 bits per pixel with its own drawing
// context, into which an image file is read through the graphic loader.
// All zero when empty.
class CDIBitmap
{
  public:
    CDIBitmap();
    virtual ~CDIBitmap();
    CDIBitmap(const CDIBitmap&) = delete;
    CDIBitmap& operator=(const CDIBitmap&) = delete;

    // Releases, then makes a width x height section of bitCount bits. 0 made,
    // 1 failed (a size or bit count that cannot be made).
    int Create(int width, int height, int bitCount);
    // Reads the file into a new section of the image's size: a 24-bit bitmap
    // is copied straight into a 32-bit section, everything else drawn. 0 read;
    // 1 no reader takes the file, 2 no size, 3 no section, 4 drawing failed.
    int Load(const std::string& fileName, int bitCount);
    // 1 when there is no section, else 0.
    int GetSize(int* width, int* height);
    // Deletes the section and its context. 0.
    int Release();

    BYTE* GetBits() const { return m_lpBits; }
    int GetBitCount() const { return m_nBpp; }
    HDC GetDC() const { return m_hDC; }

  private:
    BYTE* m_lpBits = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBpp = 0;
    std::unique_ptr<platform::DibSection> m_hBitmap;
    HDC m_hDC = nullptr;
};
