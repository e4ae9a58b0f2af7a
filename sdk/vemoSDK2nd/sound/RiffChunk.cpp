/*
 * Walks RIFF chunks in an in-memory image. ChunkAt reads a header and derives the body offset, the
 * size inside the parent and the following offset (past the pad byte), each capped at the end.
 * FindRiffChunk steps through sibling chunks for an id. FindRiffForm steps through top-level
 * chunks for a RIFF of a form type and strips that type from the result.
 */
#include "sound/RiffChunk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

DWORD Read32(const BYTE* p)
{
    // Little-endian, as RIFF size fields are.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// The chunk at `at` (its header lies inside end); `next` is capped at end.
RiffChunk ChunkAt(const BYTE* image, std::size_t at, std::size_t end)
{
    RiffChunk c;
    c.body = at + 8;
    c.declared = Read32(image + at + 4);
    // For example, at 12, end 100 and declared 200 give body 20, size 80 and next 100.
    c.size = std::min<std::size_t>(c.declared, end - c.body);
    // Odd sizes are followed by one pad byte. For example, body 20 with declared 7 gives next 28;
    // the 64-bit sum keeps a huge declared size from wrapping.
    const std::uint64_t next = static_cast<std::uint64_t>(c.body) + c.declared + (c.declared & 1);
    c.next = static_cast<std::size_t>(std::min<std::uint64_t>(next, end));
    return c;
}

} // namespace

bool FindRiffChunk(const BYTE* image, std::size_t from, std::size_t end, const char id[4], RiffChunk* out)
{
    if (!image || !id) return false;
    std::size_t at = from;
    while (at <= end && end - at >= 8) {
        const RiffChunk c = ChunkAt(image, at, end);
        if (std::memcmp(image + at, id, 4) == 0) {
            if (out) *out = c;
            return true;
        }
        // A chunk that does not move forward ends the walk instead of looping.
        if (c.next <= at) break;
        at = c.next;
    }
    return false;
}

bool FindRiffForm(const BYTE* image, std::size_t imageSize, const char formType[4], RiffChunk* out)
{
    if (!image || !formType) return false;
    std::size_t at = 0;
    // Offsets only advance to next values below imageSize, so the subtraction does not wrap.
    while (imageSize - at >= 8) {
        const RiffChunk c = ChunkAt(image, at, imageSize);
        if (std::memcmp(image + at, "RIFF", 4) == 0 && c.size >= 4 &&
            std::memcmp(image + c.body, formType, 4) == 0) {
            if (out) {
                *out = c;
                // The 4-byte form type is removed from the body. c.size >= 4 implies declared >=
                // 4, so declared - 4 does not wrap.
                out->body = c.body + 4;
                out->declared = c.declared - 4;
                out->size = c.size - 4;
            }
            return true;
        }
        if (c.next <= at || c.next >= imageSize) break;
        at = c.next;
    }
    return false;
}
