// Reads arbitrary bytes as a bitmap file through the graphic loader's bitmap
// reader; a bitmap it takes is measured, drawn onto small drawing contexts of
// three formats, copied into 32-bit pixels and asked for its palette. Nothing
// may be read or written outside the file, the contexts or the buffer.
#include "fuzz/support/GraphicLoaderFuzz.h"
#include "fuzz/support/QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietErrorLog();
    if (size == 0) return 0;
    WithInputFile(data, size, [](CFile& file) {
        CGraphicLoader loader;
        if (loader.LoadBMP(&file) != 0) return;
        int w = 0, h = 0;
        MeasureAndDraw(loader, w, h);
        if (static_cast<long long>(w) * h <= (1 << 20)) {
            std::vector<DWORD> out(static_cast<std::size_t>(w) * h);
            loader.CopyTo32(out.data(), w * 4);
        }
        PALETTEENTRY palette[256];
        loader.GetPalette(palette);
    });
    return 0;
}
