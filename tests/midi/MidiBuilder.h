/*
 * Builds Standard MIDI File bytes in memory. Put32 and Put16 write big-endian integers, and
 * PutVarLen writes variable-length delta times. Track chains events, each a delta time followed by
 * raw bytes. Smf wraps the tracks in an MThd header and length-prefixed MTrk chunks, and WriteFile
 * stores the result on disk.
 */
#pragma once

// Writes Standard MIDI Files byte by byte for the tests, straight from the
// file format: big-endian chunk headers, variable-length delta times.
#include "platform/Types.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace miditest {

using Bytes = std::vector<BYTE>;

// Writes the most significant byte first, so 6 becomes 00 00 00 06.
inline void Put32(Bytes& b, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<BYTE>(v >> s));
}
inline void Put16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<BYTE>(v >> 8));
    b.push_back(static_cast<BYTE>(v));
}
// Splits the value into 7-bit groups from the low end, then writes them high group first, with
// 0x80 set on every byte but the last. For 200 the groups are 0x48 and 0x01, giving 0x81 0x48.
// Zero still gives one 0x00 byte because of the do-while, and five groups cover any 32-bit value.
inline void PutVarLen(Bytes& b, std::uint32_t v)
{
    BYTE groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<BYTE>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n > 1)
        b.push_back(static_cast<BYTE>(groups[--n] | 0x80));
    b.push_back(groups[0]);
}

// One track's events: each call adds a delta time and the event's bytes.
struct Track
{
    Bytes data;
    // Each event byte is cast to BYTE with no checks, so running status and malformed events can
    // be written on purpose.
    Track& Ev(std::uint32_t delta, std::initializer_list<int> bytes)
    {
        PutVarLen(data, delta);
        for (int x : bytes)
            data.push_back(static_cast<BYTE>(x));
        return *this;
    }
    // Set Tempo meta event FF 51 03 followed by the tempo as three big-endian bytes.
    Track& Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter)
    {
        return Ev(delta, {0xFF, 0x51, 0x03, static_cast<int>(microsPerQuarter >> 16),
                          static_cast<int>((microsPerQuarter >> 8) & 0xFF),
                          static_cast<int>(microsPerQuarter & 0xFF)});
    }
    Track& End(std::uint32_t delta) { return Ev(delta, {0xFF, 0x2F, 0x00}); }
};

// The track count comes from the vector, and the division is written unchanged, so SMPTE divisions
// can be encoded directly.
inline Bytes Smf(int format, WORD division, const std::vector<Track>& tracks)
{
    Bytes b = {'M', 'T', 'h', 'd'};
    Put32(b, 6);
    Put16(b, static_cast<std::uint32_t>(format));
    Put16(b, static_cast<std::uint32_t>(tracks.size()));
    Put16(b, division);
    for (const Track& t : tracks) {
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        Put32(b, static_cast<std::uint32_t>(t.data.size()));
        b.insert(b.end(), t.data.begin(), t.data.end());
    }
    return b;
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    // Replaces any existing file at the path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace miditest
