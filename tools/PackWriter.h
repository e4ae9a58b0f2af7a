#pragma once

// Writers for the kit's packed data: LZSS streams, the scrambled form "VPK1"
// and the three archive formats. Build-time helpers for test fixtures and the
// demo data; the program itself only reads these formats.

#include "file/Vpk1.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vmo_tools {

// An LZSS stream that the kit's decoder turns back into the size bytes at data:
// greedy longest matches of 3 to 18 bytes found through hash chains, at a
// distance of at most 4096 bytes (the ring's size; the decoder copies byte by
// byte, so a match may overlap the bytes it produces).
inline std::vector<BYTE> LzssEncode(const BYTE* data, std::size_t size)
{
    constexpr std::size_t kRing = 4096;
    constexpr std::size_t kStart = kRing - 18;
    constexpr std::size_t kMinMatch = 3;
    constexpr std::size_t kMaxMatch = 18;
    constexpr int kMaxChain = 128;
    constexpr std::size_t kHashSize = 1u << 15;

    std::vector<BYTE> out;
    out.reserve(size + size / 8 + 16);
    std::vector<long> head(kHashSize, -1);
    std::vector<long> prev(size, -1);
    auto hashAt = [&](std::size_t i) {
        return ((static_cast<std::size_t>(data[i]) << 10) ^ (static_cast<std::size_t>(data[i + 1]) << 5) ^
                data[i + 2]) &
               (kHashSize - 1);
    };
    auto insert = [&](std::size_t i) {
        if (i + kMinMatch > size) return;
        const std::size_t h = hashAt(i);
        prev[i] = head[h];
        head[h] = static_cast<long>(i);
    };

    std::size_t flagPos = 0;
    int items = 8;
    std::size_t i = 0;
    while (i < size) {
        if (items == 8) {
            flagPos = out.size();
            out.push_back(0);
            items = 0;
        }
        std::size_t bestLength = 0;
        std::size_t bestFrom = 0;
        if (i + kMinMatch <= size) {
            const std::size_t limit = size - i < kMaxMatch ? size - i : kMaxMatch;
            long j = head[hashAt(i)];
            for (int chain = 0; j >= 0 && chain < kMaxChain; ++chain, j = prev[j]) {
                const std::size_t from = static_cast<std::size_t>(j);
                if (i - from > kRing) break;
                std::size_t n = 0;
                while (n < limit && data[from + n] == data[i + n])
                    ++n;
                if (n > bestLength) {
                    bestLength = n;
                    bestFrom = from;
                    if (n == limit) break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            const std::size_t position = (kStart + bestFrom) % kRing;
            out.push_back(static_cast<BYTE>(position & 0xFF));
            out.push_back(static_cast<BYTE>(((position >> 4) & 0xF0) | (bestLength - kMinMatch)));
            for (std::size_t k = 0; k < bestLength; ++k)
                insert(i + k);
            i += bestLength;
        } else {
            out[flagPos] |= static_cast<BYTE>(1u << items);
            out.push_back(data[i]);
            insert(i);
            ++i;
        }
        ++items;
    }
    return out;
}

inline std::vector<BYTE> LzssEncode(const std::vector<BYTE>& data)
{
    return LzssEncode(data.data(), data.size());
}

// The scrambled file image of data: the marker "VPK1", then every byte scrambled.
inline std::vector<BYTE> Vpk1Scramble(const std::vector<BYTE>& data)
{
    std::vector<BYTE> out(kVpkMarker, kVpkMarker + kVpkMarkerSize);
    for (BYTE b : data)
        out.push_back(VpkScrambleByte(b));
    return out;
}

enum class ArchiveFormat {
    Pack,   // "vemopack": 32-byte names, data stored as it is
    PackEx, // "vemopkEx": 32-byte names, entries may be LZSS-packed
    PackDx, // "vemopkDx": 256-byte names, entries may be LZSS-packed
};

struct ArchiveEntry
{
    std::string name;       // path below the archive's directory, backslashes, Shift-JIS
    std::vector<BYTE> data; // the file's bytes
    bool packed = false;    // store LZSS-packed (formats with a stored size only)
};

inline const char* ArchiveMagic(ArchiveFormat format)
{
    static constexpr const char* kMagics[] = {"vemopack", "vemopkEx", "vemopkDx"};
    return kMagics[static_cast<int>(format)];
}
inline std::size_t ArchiveRecordSize(ArchiveFormat format)
{
    return format == ArchiveFormat::Pack ? 40 : format == ArchiveFormat::PackEx ? 44 : 268;
}
inline std::size_t ArchiveNameSize(ArchiveFormat format)
{
    return format == ArchiveFormat::PackDx ? 256 : 32;
}

// An archive file holding the entries in the given order: the magic, the count,
// the records, then every entry's stored bytes. An entry to be packed is
// stored plain when its packed form is not shorter than the data (the reader
// takes equal sizes to mean plain).
// Throws std::invalid_argument for a name that does not fit its field with its
// terminating zero, or an archive beyond 4 GiB.
inline std::vector<BYTE> BuildArchive(ArchiveFormat format, const std::vector<ArchiveEntry>& entries)
{
    const std::size_t recordSize = ArchiveRecordSize(format);
    const std::size_t nameSize = ArchiveNameSize(format);
    auto put32 = [](std::vector<BYTE>& v, std::size_t at, std::size_t value) {
        if (value > 0xFFFFFFFFu) throw std::invalid_argument("archive too large");
        for (int k = 0; k < 4; ++k)
            v[at + k] = static_cast<BYTE>(value >> (8 * k));
    };
    std::vector<BYTE> out(12 + recordSize * entries.size(), 0);
    std::memcpy(out.data(), ArchiveMagic(format), 8);
    put32(out, 8, entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ArchiveEntry& e = entries[i];
        if (e.name.size() + 1 > nameSize)
            throw std::invalid_argument("archive entry name too long: " + e.name);
        std::vector<BYTE> stored = e.data;
        if (e.packed && format != ArchiveFormat::Pack) {
            std::vector<BYTE> packed = LzssEncode(e.data);
            if (packed.size() < e.data.size()) stored.swap(packed);
        }
        const std::size_t record = 12 + recordSize * i;
        std::memcpy(out.data() + record, e.name.data(), e.name.size());
        put32(out, record + nameSize, out.size());
        put32(out, record + nameSize + 4, e.data.size());
        if (format != ArchiveFormat::Pack) put32(out, record + nameSize + 8, stored.size());
        out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
}

} // namespace vmo_tools
