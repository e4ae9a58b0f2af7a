// Reads arbitrary bytes through the graphic loader's picture decoders (PNG,
// JPEG, GIF, icons and metafiles); a picture it takes is measured and drawn
// onto small drawing contexts of three formats. Nothing may be read or
// written outside the file or the contexts, and no input may take long.
// Metafiles take the program's own path: walked here, then drawn by the
// metafile painter built beside this target, in a process of its own.
#include "fuzz/support/GraphicLoaderFuzz.h"
#include "fuzz/support/QuietLog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietErrorLog();
    if (size == 0) return 0;
    WithInputFile(data, size, [](CFile& file) {
        CGraphicLoader loader;
        if (loader.LoadOLE(&file) != 0) return;
        int w = 0, h = 0;
        MeasureAndDraw(loader, w, h);
    });
    return 0;
}
