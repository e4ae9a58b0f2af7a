#include "file/ArchiveLookup.h"

#include "file/FilePath.h"
#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"

#include <cstdint>
#include <cstring>

namespace {

struct SFormat
{
    const char* magic;
    DWORD recordSize;
    DWORD nameSize;
    bool hasStoredSize;
};

constexpr SFormat kFormats[] = {
    {"vemopack", 40, 32, false},
    {"vemopkEx", 44, 32, true},
    {"vemopkDx", 268, 256, true},
};

DWORD ReadLE32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

const SFormat* FindFormat(const BYTE magic[8])
{
    // The magic is compared as a zero-terminated string, exactly.
    char text[9];
    std::memcpy(text, magic, 8);
    text[8] = 0;
    for (const SFormat& f : kFormats)
        if (std::strcmp(text, f.magic) == 0) return &f;
    return nullptr;
}

// The most bytes that packed data of storedSize bytes can unpack to: a group of
// one flag byte and eight references (17 bytes) gives 144 bytes.
std::uint64_t MaxUnpackedSize(DWORD storedSize)
{
    return (static_cast<std::uint64_t>(storedSize) / 17 + 1) * 144;
}

// Whether the record's name, lower-cased as ToLowerMbcs does, equals rel.
bool EqualsLowered(const char* name, std::size_t length, const std::string& rel)
{
    if (length != rel.size()) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (platform::IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < length) {
            if (c != rel[i] || name[i + 1] != rel[i + 1]) return false;
            ++i;
            continue;
        }
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != rel[i]) return false;
    }
    return true;
}

enum class Search { Found, NotThere, Broken };

// Searches one open archive for rel (already lower-cased). Found: positioned
// at its stored bytes. Broken: the archive is not one (unknown magic), ends
// inside its records, or the matching record does not fit in it.
Search SearchArchive(std::FILE* f, const std::string& rel, SArchiveEntry* entry)
{
    std::uint64_t length = 0;
    if (!platform::GetFileSize(f, &length)) return Search::Broken;
    BYTE header[12];
    if (std::fread(header, 1, 8, f) != 8) return Search::Broken;
    const SFormat* format = FindFormat(header);
    if (format == nullptr) return Search::Broken;
    if (std::fread(header + 8, 1, 4, f) != 4) return Search::Broken;
    const DWORD count = ReadLE32(header + 8);
    BYTE record[268];
    for (DWORD i = 0; i < count; ++i) {
        if (std::fread(record, 1, format->recordSize, f) != format->recordSize) return Search::Broken;
        // The name ends at its zero or at the end of its field.
        const void* zero = std::memchr(record, 0, format->nameSize);
        const std::size_t nameLength =
            zero ? static_cast<std::size_t>(static_cast<const BYTE*>(zero) - record) : format->nameSize;
        if (!EqualsLowered(reinterpret_cast<const char*>(record), nameLength, rel)) continue;
        const BYTE* numbers = record + format->nameSize;
        const DWORD offset = ReadLE32(numbers);
        const DWORD size = ReadLE32(numbers + 4);
        const DWORD stored = format->hasStoredSize ? ReadLE32(numbers + 8) : size;
        const bool packed = stored != size;
        if (static_cast<std::uint64_t>(offset) + stored > length) return Search::Broken;
        if (size == 0xFFFFFFFFu) return Search::Broken;
        if (packed && size > MaxUnpackedSize(stored)) return Search::Broken;
        if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) return Search::Broken;
        entry->dwSize = size;
        entry->dwStoredSize = stored;
        entry->bPacked = packed;
        return Search::Found;
    }
    return Search::NotThere;
}

} // namespace

bool FindInArchives(const std::string& fullPath, SArchiveEntry* entry)
{
    // A broken archive is passed over; it is logged only when no archive
    // further up holds the file, so one that is read elsewhere is not, and
    // once, however many of its files are looked for.
    std::string broken;
    const auto notFound = [&] {
        if (!broken.empty())
            ErrOutOnceFor("FindInArchives " + broken, "FindInArchives 壊れたアーカイブ %s に %s を探せない",
                          broken.c_str(), fullPath.c_str());
        return false;
    };
    std::string dir = fullPath;
    for (;;) {
        GetParentDir(dir);
        std::string parent = dir;
        if (GetParentDir(parent) != 0) return notFound(); // dir is a root: never searched
        if (dir.size() > fullPath.size() || fullPath.compare(0, dir.size(), dir) != 0) return notFound();
        std::string rel = fullPath.substr(dir.size());
        ToLowerMbcs(rel);
        const std::string archive = dir.substr(0, dir.size() - 1) + ".dat";
        if (std::FILE* f = platform::OpenFile(archive, "rb")) {
            const Search found = SearchArchive(f, rel, entry);
            if (found == Search::Found) {
                entry->lpArchive = f;
                return true;
            }
            if (found == Search::Broken && broken.empty()) broken = archive;
            std::fclose(f);
        }
        dir = archive;
    }
}
