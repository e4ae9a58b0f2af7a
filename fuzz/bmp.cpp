// Reads arbitrary bytes as a bitmap file through the graphic loader's bitmap
// reader; a bitmap it takes is measured, drawn onto small drawing contexts of
// three formats, copied into 32-bit pixels and asked for its palette. Nothing
// may be read or written outside the file, the contexts or the buffer.
#include "log/CErrorLog.h"
#include "draw/CGraphicLoader.h"
#include "file/CFile.h"
#include "platform/display/DrawContext.h"
#include "platform/display/PixelFormat.h"
#include "fuzz/support/QuietLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietErrorLog();
    if (size == 0) return 0;
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = CFile::RegisterMemoryBlock(block.data(), static_cast<DWORD>(block.size()));
    {
        CFile file;
        if (file.Read(name) == 0) {
            CGraphicLoader loader;
            if (loader.LoadBMP(&file) == 0) {
                int w = 0, h = 0;
                if (loader.GetSize(&w, &h) != 0 || w <= 0 || h <= 0) __builtin_trap();
                for (const platform::PixelFormat& f :
                     {platform::kFormat565, platform::kFormatRgb24, platform::kFormatBgrx32}) {
                    const int dw = std::min(w, 48), dh = std::min(h, 48);
                    const int pitch = dw * platform::BytesPerPixel(f);
                    std::vector<BYTE> pixels(static_cast<std::size_t>(pitch) * dh);
                    platform::DrawContext dc(pixels.data(), pitch, dw, dh, f);
                    loader.Draw(&dc);
                }
                if (static_cast<long long>(w) * h <= (1 << 20)) {
                    std::vector<DWORD> out(static_cast<std::size_t>(w) * h);
                    loader.CopyTo32(out.data(), w * 4);
                }
                PALETTEENTRY palette[256];
                loader.GetPalette(palette);
            }
        }
        file.Close();
    }
    CFile::UnregisterMemoryBlock(block.data());
    return 0;
}
