// Reads files out of an arbitrary archive: the bytes become pack.dat in a
// scratch folder, and a few names are read from the folder "pack" beside it,
// which does not exist, so every read walks into the archive (record walk,
// bounds, LZSS unpacking, unscrambling). Nothing may read outside the archive's
// bytes, allocate absurd sizes or hang.
#include "file/CFile.h"
#include "platform/files/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

std::filesystem::path g_dir;

void RemoveDir()
{
    std::filesystem::remove_all(g_dir);
}

const std::string& KitDir()
{
    static const std::string kit = [] {
        std::random_device rd;
        g_dir = std::filesystem::temp_directory_path() / ("vmo-fuzz-archive-" + std::to_string(rd()));
        std::filesystem::create_directories(g_dir);
        std::atexit(RemoveDir);
        return platform::SystemToKitPath(g_dir.string());
    }();
    return kit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& kit = KitDir();
    {
        std::ofstream out(g_dir / "pack.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const char* const names[] = {"a.txt", "dir\\b.bin", "C", "long\\name.txt"};
    for (const char* name : names) {
        CFile f;
        if (f.Read(kit + "\\pack\\" + name) != 0) continue;
        // Touch every byte and the terminating zero, then read lines.
        const unsigned char* p = static_cast<const unsigned char*>(f.GetMemory());
        unsigned sum = 0;
        for (DWORD i = 0; i <= f.GetSize(); ++i)
            sum += p[i];
        char line[256];
        while (f.ReadLine(line, sizeof line) != 1) {
        }
        if (sum == 0xFFFFFFFFu) std::abort(); // keeps the sum alive
    }
    return 0;
}
