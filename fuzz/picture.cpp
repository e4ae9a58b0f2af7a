// Reads arbitrary bytes through the graphic loader's picture decoders (PNG,
// JPEG, GIF, icons and metafiles); a picture it takes is measured and drawn
// onto small drawing contexts of three formats. Nothing may be read or
// written outside the file or the contexts, and no input may take long.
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
            if (loader.LoadOLE(&file) == 0) {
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
            }
        }
        file.Close();
    }
    CFile::UnregisterMemoryBlock(block.data());
    return 0;
}
