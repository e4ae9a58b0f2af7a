// Writes the kit's packed data files:
//   vmopack archive <pack|ex|dx> [--lzss] <out.dat> <directory>
//       every file below the directory, named by its path below it with
//       backslashes, in Shift-JIS, in byte order of the names
//   vmopack lzss <in> <out>     an LZSS stream of the file
//   vmopack vpk1 <in> <out>     the scrambled form of the file
#include "PackWriter.h"

#include "platform/text/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Returns 2 for wrong arguments; every read, write or build failure exits with 1.
int Usage()
{
    std::fprintf(stderr, "usage: vmopack archive <pack|ex|dx> [--lzss] <out.dat> <directory>\n"
                         "       vmopack lzss <in> <out>\n"
                         "       vmopack vpk1 <in> <out>\n");
    return 2;
}

// Reads the whole file. It fails only when the file cannot be opened or the bad bit is set, so an
// empty file gives an empty vector.
bool ReadAll(const fs::path& path, std::vector<BYTE>* data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The file is truncated, and failure is checked after close so that an error during the final
// flush is caught.
bool WriteAll(const fs::path& path, const std::vector<BYTE>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    return !out.fail();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc < 2) return Usage();
        const std::string command = argv[1];
        // With any count other than 4, lzss and vpk1 fall through to the archive check below,
        // which then prints the usage.
        if ((command == "lzss" || command == "vpk1") && argc == 4) {
            std::vector<BYTE> data;
            if (!ReadAll(argv[2], &data)) {
                std::fprintf(stderr, "vmopack: cannot read %s\n", argv[2]);
                return 1;
            }
            const std::vector<BYTE> out =
                command == "lzss" ? vmo_tools::LzssEncode(data) : vmo_tools::Vpk1Scramble(data);
            if (!WriteAll(argv[3], out)) {
                std::fprintf(stderr, "vmopack: cannot write %s\n", argv[3]);
                return 1;
            }
            return 0;
        }
        // Requiring at least five arguments guarantees that argv[3] exists for the --lzss test.
        if (command != "archive" || argc < 5) return Usage();
        const std::string kind = argv[2];
        vmo_tools::ArchiveFormat format;
        if (kind == "pack")
            format = vmo_tools::ArchiveFormat::Pack;
        else if (kind == "ex")
            format = vmo_tools::ArchiveFormat::PackEx;
        else if (kind == "dx")
            format = vmo_tools::ArchiveFormat::PackDx;
        else
            return Usage();
        int arg = 3;
        bool lzss = false;
        if (std::string(argv[arg]) == "--lzss") {
            lzss = true;
            ++arg;
        }
        // Exactly out and directory must follow, so argc is 5 without --lzss and 6 with it.
        if (argc != arg + 2) return Usage();
        const fs::path out = argv[arg];
        const fs::path root = argv[arg + 1];
        std::vector<vmo_tools::ArchiveEntry> entries;
        // The iterator throws std::filesystem::error when the directory cannot be opened, and the
        // handler at the end reports that and exits with 1.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            // The generic form separates with '/', so "sub/a.bin" becomes "sub\a.bin".
            std::string name = fs::relative(e.path(), root).generic_string();
            std::replace(name.begin(), name.end(), '/', '\\');
            vmo_tools::ArchiveEntry entry;
            // Names are converted before sorting, so the order follows the stored Shift-JIS bytes.
            entry.name = platform::Utf8ToSjis(name);
            // BuildArchive ignores this flag for the pack format, and it stores an entry plain
            // when packing does not make it shorter.
            entry.packed = lzss;
            if (!ReadAll(e.path(), &entry.data)) {
                std::fprintf(stderr, "vmopack: cannot read %s\n", e.path().c_str());
                return 1;
            }
            entries.push_back(std::move(entry));
        }
        // std::string compares characters as unsigned bytes, so the archive order does not depend
        // on the order the directory is walked in.
        std::sort(entries.begin(), entries.end(),
                  [](const vmo_tools::ArchiveEntry& a, const vmo_tools::ArchiveEntry& b) {
                      return a.name < b.name;
                  });
        // BuildArchive throws for a name that does not fit its field or an archive beyond 4 GiB.
        if (!WriteAll(out, vmo_tools::BuildArchive(format, entries))) {
            std::fprintf(stderr, "vmopack: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vmopack: %s\n", e.what());
        return 1;
    }
}
