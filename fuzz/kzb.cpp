// Reads arbitrary bytes as the kit's alpha image file ("kzb") into a DIB plane,
// in buffer mode or as a DIB section (bit 0 of the first byte, which the
// reader ignores). A file it takes must give exactly the pixel bytes its
// header announces; nothing may be read or written outside the file or the
// pixels. Headers announcing more than 4M pixels are skipped to keep the runs
// fast (the checks do not depend on the size).
#include "log/CErrorLog.h"
#include "dib/CDIB32.h"
#include "fuzz/support/QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

std::uint32_t Read32(const std::uint8_t* p)
{
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

// The file every run writes; removed at exit.
struct ScratchFile
{
    ScratchFile()
    {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("vmo-fuzz-" + std::to_string(rd()) + ".kzb");
    }
    ~ScratchFile() { std::filesystem::remove(path); }
    std::filesystem::path path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietErrorLog();
    static ScratchFile scratch;
    if (size >= 12) {
        const long long w = static_cast<std::int32_t>(Read32(data + 4));
        const long long h = static_cast<std::int32_t>(Read32(data + 8));
        if (w > 0 && h > 0 && w * h > (1 << 22)) return 0;
    }
    std::FILE* f = std::fopen(scratch.path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CDIB32 dib;
    dib.GetDIB32BasePtr()->UseDIBSection(size > 0 && (data[0] & 1));
    // The kit names files the Windows way; "Z:" is the file system's root.
    std::string name = "Z:" + scratch.path.string();
    for (char& c : name)
        if (c == '/') c = '\\';
    if (dib.Load(name, false) == 0) {
        int w = 0, h = 0;
        dib.GetSize(&w, &h);
        if (size < 24 || !dib.IsAlpha() || Read32(data + 16) != static_cast<std::uint32_t>(w) * h * 4u)
            __builtin_trap();
        if (Read32(data + 12) == 0 &&
            std::memcmp(dib.GetDIB32BasePtr()->GetBits(), data + 24, w * h * 4u) != 0)
            __builtin_trap();
        dib.GetAlphaAt(w - 1, h - 1);
    }
    return 0;
}
