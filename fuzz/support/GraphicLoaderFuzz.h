#pragma once

// What the graphic loader's fuzz targets share: the input as a file of the
// kit (a registered memory block), and a picture that a reader took measured
// and drawn onto small drawing contexts of three formats.
#include "draw/CGraphicLoader.h"
#include "file/CFile.h"
#include "platform/display/DrawContext.h"
#include "platform/display/PixelFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Opens the bytes as a kit file and hands it to `use`; the block is
// registered only for the call.
template <class Use> void WithInputFile(const std::uint8_t* data, std::size_t size, Use&& use)
{
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = CFile::RegisterMemoryBlock(block.data(), static_cast<DWORD>(block.size()));
    {
        CFile file;
        if (file.Read(name) == 0) use(file);
        file.Close();
    }
    CFile::UnregisterMemoryBlock(block.data());
}

// The loaded picture's size (which must be positive) and a draw of its top
// left corner, at most 48 x 48, onto a 565, a 24-bit and a 32-bit context.
inline void MeasureAndDraw(CGraphicLoader& loader, int& w, int& h)
{
    w = h = 0;
    if (loader.GetSize(&w, &h) != 0 || w <= 0 || h <= 0) __builtin_trap();
    for (const platform::PixelFormat& f :
         {platform::kFormat565, platform::kFormatRgb24, platform::kFormatBgrx32}) {
        const int dw = std::min(w, 48), dh = std::min(h, 48);
        const int pitch = dw * platform::BytesPerPixel(f);
        std::vector<BYTE> pixels(static_cast<std::size_t>(pitch) * dh);
        platform::DrawContext dc(pixels.data(), pitch, dw, dh, f);
        loader.Draw(&dc);
    }
}
