/*
 * Parses a Standard MIDI File image into one merged list of events with times. Parse checks the
 * header, then walks each MTrk chunk with a bounds-checked TrackReader. It collects channel
 * messages, system exclusive payloads and tempo changes, each tagged with its track, then
 * stable-sorts them by tick and track. The tempo map keeps cumulative times as 128-bit values of
 * microseconds times division, so TickToMicros converts any tick with a single final division.
 */
#include "platform/midi/MidiFile.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

using u128 = unsigned __int128;

// Saturates rather than truncating, so a time beyond 64 bits reads as the largest value instead of
// wrapping.
std::uint64_t Clamp64(u128 v)
{
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    return v > top ? top : static_cast<std::uint64_t>(v);
}

// Callers make sure that 4 (or 2) bytes exist at p before calling.
DWORD Be32(const BYTE* p)
{
    return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) |
           (static_cast<DWORD>(p[2]) << 8) | p[3];
}
WORD Be16(const BYTE* p)
{
    return static_cast<WORD>((p[0] << 8) | p[1]);
}

// One event while reading, with the track it came from.
struct Raw
{
    MidiEvent event;
    // The tie-break when the events of different tracks share a tick.
    int track = 0;
};

struct TempoRaw
{
    std::uint64_t tick;
    DWORD microsPerQuarter;
};

// A cursor over one chunk body. Every read compares m_at with m_size, except Peek, which callers
// use only after AtEnd returned false.
class TrackReader
{
  public:
    TrackReader(const BYTE* p, std::size_t size) : m_p(p), m_size(size) {}

    bool AtEnd() const { return m_at >= m_size; }

    // A variable-length number of at most 4 bytes.
    bool VarLen(std::uint32_t* out)
    {
        std::uint32_t v = 0;
        // Example: bytes 0x81 0x00 give (1 << 7) | 0 = 128. A fourth byte that still has bit 7 set
        // fails, so values stay below 2^28.
        for (int i = 0; i < 4; ++i) {
            if (m_at >= m_size) return false;
            const BYTE b = m_p[m_at++];
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) {
                *out = v;
                return true;
            }
        }
        return false;
    }
    bool Byte(BYTE* out)
    {
        if (m_at >= m_size) return false;
        *out = m_p[m_at++];
        return true;
    }
    BYTE Peek() const { return m_p[m_at]; }
    // `n` bytes from here, or false when they run past the chunk.
    bool Take(std::uint32_t n, const BYTE** out)
    {
        // Written as a subtraction so that n + m_at cannot overflow; m_at never exceeds m_size.
        if (n > m_size - m_at) return false;
        *out = m_p + m_at;
        m_at += n;
        return true;
    }

  private:
    const BYTE* m_p;
    std::size_t m_size;
    std::size_t m_at = 0;
};

bool Fail(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

} // namespace

bool MidiFile::Parse(const BYTE* data, std::size_t size, std::string* error)
{
    *this = MidiFile();
    if (size > kMaxMidiFileBytes) return Fail(error, "the file is too large for a MIDI file");
    // 14 bytes is the 8-byte chunk header plus the minimum 6-byte header body.
    if (!data || size < 14 || std::string(reinterpret_cast<const char*>(data), 4) != "MThd")
        return Fail(error, "not a Standard MIDI File (no MThd header)");
    const DWORD headerBytes = Be32(data + 4);
    // size - 8 cannot underflow because size is at least 14; extra header bytes are skipped by
    // starting pos after them.
    if (headerBytes < 6 || headerBytes > size - 8) return Fail(error, "bad header length");
    const int format = Be16(data + 8);
    const int tracks = Be16(data + 10);
    const WORD division = Be16(data + 12);
    if (format > 1) return Fail(error, "unsupported MIDI file format " + std::to_string(format));
    if (tracks == 0) return Fail(error, "the file declares no track");
    if (division & 0x8000) {
        // Example: division 0xE728 has a high byte of -25 as a signed char, so 25 fps, and a low
        // byte of 40 ticks per frame; num 1,000,000 over den 1,000 gives 1,000 microseconds per
        // tick.
        const int fps = -static_cast<signed char>(division >> 8);
        const int perFrame = division & 0xFF;
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || perFrame == 0)
            return Fail(error, "bad SMPTE division");
        m_bSmpte = true;
        // 29 stands for 30 drop-frame, which runs at 30000/1001 frames per second.
        m_smpteNum = fps == 29 ? 1000000ull * 1001 : 1000000ull;
        m_smpteDen = fps == 29 ? 30000ull * perFrame : static_cast<std::uint64_t>(fps) * perFrame;
    } else if (division == 0) {
        return Fail(error, "division of 0 ticks per quarter note");
    }

    std::vector<Raw> raw;
    std::vector<TempoRaw> tempos;
    std::vector<BYTE> sysex;
    std::uint64_t endTick = 0;
    std::size_t pos = 8 + static_cast<std::size_t>(headerBytes);
    int read = 0;
    while (read < tracks) {
        // pos never exceeds size: it starts at 8 + headerBytes <= size, and each step moves it to
        // body + chunkBytes, which was checked against size.
        if (size - pos < 8)
            return Fail(error,
                        "truncated: " + std::to_string(read) + " of " + std::to_string(tracks) + " tracks");
        const DWORD chunkBytes = Be32(data + pos + 4);
        const std::size_t body = pos + 8;
        if (chunkBytes > size - body) return Fail(error, "a chunk runs past the end of the file");
        // Unknown chunks are skipped without counting toward the declared tracks.
        if (std::string(reinterpret_cast<const char*>(data + pos), 4) != "MTrk") {
            pos = body + chunkBytes;
            continue;
        }
        TrackReader in(data + body, chunkBytes);
        std::uint64_t tick = 0;
        BYTE running = 0;
        const std::string where = " in track " + std::to_string(read);
        // running is reset at 0 for each track, so running status never carries over from one
        // chunk to the next.
        while (!in.AtEnd()) {
            std::uint32_t delta = 0;
            if (!in.VarLen(&delta)) return Fail(error, "bad delta time" + where);
            tick += delta;
            if (in.AtEnd()) return Fail(error, "event missing after a delta time" + where);
            const BYTE lead = in.Peek();
            if (lead == 0xFF) {
                BYTE marker = 0, type = 0;
                std::uint32_t n = 0;
                const BYTE* body2 = nullptr;
                // The byte is already known to be 0xFF from Peek, so this read cannot fail.
                in.Byte(&marker);
                if (!in.Byte(&type) || !in.VarLen(&n) || !in.Take(n, &body2))
                    return Fail(error, "meta event runs past the track" + where);
                running = 0;
                // End of track: any bytes after it are ignored, and its tick still counts toward
                // endTick.
                if (type == 0x2F) break;
                // A tempo is three big-endian bytes of microseconds per quarter; a shorter body is
                // ignored.
                if (type == 0x51 && n >= 3)
                    tempos.push_back(
                        {tick, (static_cast<DWORD>(body2[0]) << 16) | (body2[1] << 8) | body2[2]});
                continue;
            }
            // 0xF7 escapes are read only to skip past them; only kind 0xF0 is kept below.
            if (lead == 0xF0 || lead == 0xF7) {
                BYTE kind = 0;
                std::uint32_t n = 0;
                const BYTE* payload = nullptr;
                in.Byte(&kind);
                if (!in.VarLen(&n) || !in.Take(n, &payload))
                    return Fail(error, "system exclusive message runs past the track" + where);
                running = 0;
                std::uint32_t keep = n;
                // The leading 0xF0 was consumed as kind, and a closing 0xF7 is cut here, so the
                // stored payload holds only the data bytes.
                if (keep > 0 && payload[keep - 1] == 0xF7) --keep;
                // A message with a status byte inside is malformed: dropped.
                const bool clean = std::all_of(payload, payload + keep, [](BYTE b) { return b < 0x80; });
                if (kind == 0xF0 && clean) {
                    Raw r;
                    r.event.tick = tick;
                    r.event.status = 0xF0;
                    // All payloads share one buffer; each event records its slice by offset and
                    // length.
                    r.event.sysexOffset = static_cast<std::uint32_t>(sysex.size());
                    r.event.sysexLength = keep;
                    r.track = read;
                    sysex.insert(sysex.end(), payload, payload + keep);
                    raw.push_back(r);
                }
                continue;
            }
            BYTE status = running;
            if (lead & 0x80) {
                // A running-status-free system byte such as 0xF1-0xFE (0xF0, 0xF7 and 0xFF were
                // handled above) fails the parse.
                if (lead >= 0xF0) return Fail(error, "unexpected status byte" + where);
                in.Byte(&status);
                running = status;
            } else if (status == 0) {
                return Fail(error, "data byte without a status" + where);
            }
            const int kind = status & 0xF0;
            // Program change and channel pressure carry one data byte, so d[1] stays 0 for them.
            const int count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            BYTE d[2] = {0, 0};
            for (int i = 0; i < count; ++i) {
                if (!in.Byte(&d[i])) return Fail(error, "channel message runs past the track" + where);
                if (d[i] & 0x80) return Fail(error, "status byte inside a channel message" + where);
            }
            Raw r;
            r.event.tick = tick;
            r.event.status = status;
            r.event.data1 = d[0];
            r.event.data2 = d[1];
            r.track = read;
            raw.push_back(r);
        }
        // A track's end is the tick of its end-of-track event, or of its last event when it has
        // none.
        endTick = std::max(endTick, tick);
        ++read;
        pos = body + chunkBytes;
    }

    // Merge: by tick, lower tracks first, each track in its own order.
    std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) {
        if (a.event.tick != b.event.tick) return a.event.tick < b.event.tick;
        return a.track < b.track;
    });
    // Stable, so changes at the same tick keep reading order, and the loop below lets the later
    // one win.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoRaw& a, const TempoRaw& b) { return a.tick < b.tick; });

    m_nFormat = format;
    m_nTracks = tracks;
    m_wDivision = division;
    m_sysex = std::move(sysex);
    m_endTick = endTick;
    // The default tempo at tick 0 with a scaled time of 0 makes the map never empty, so lookups
    // always find a segment.
    m_tempo.push_back(MidiTempo{});
    m_tempoScaled.push_back(0);
    // Under SMPTE timing the map stays at its single default entry; tempo changes are dropped.
    if (!m_bSmpte) {
        for (const TempoRaw& t : tempos) {
            MidiTempo& last = m_tempo.back();
            // A change at tick 0 replaces the default entry instead of adding a zero-length
            // segment.
            if (t.tick == last.tick) {
                last.microsPerQuarter = t.microsPerQuarter; // the later change at one tick wins
                continue;
            }
            // Example: division 480, default tempo, change at tick 960: scaled = 960 x 500,000 =
            // 480,000,000, and 480,000,000 / 480 = 1,000,000 microseconds. The scaled sum carries
            // no rounding forward.
            const u128 scaled =
                m_tempoScaled.back() + static_cast<u128>(t.tick - last.tick) * last.microsPerQuarter;
            m_tempoScaled.push_back(scaled);
            m_tempo.push_back(MidiTempo{t.tick, t.microsPerQuarter, Clamp64(scaled / division)});
        }
    }
    m_events.reserve(raw.size());
    for (Raw& r : raw) {
        // Times are filled in only after the tempo map is complete, because each one depends on
        // every earlier change.
        r.event.micros = TickToMicros(r.event.tick);
        m_events.push_back(r.event);
    }
    m_lengthMicros = TickToMicros(m_endTick);
    return true;
}

std::uint64_t MidiFile::TickToMicros(std::uint64_t tick) const
{
    // Example: 25 fps at 40 ticks per frame, tick 100 gives 100 x 1,000,000 / 1,000 = 100,000
    // microseconds.
    if (m_bSmpte) return Clamp64(static_cast<u128>(tick) * m_smpteNum / m_smpteDen);
    // Before a successful Parse there is no map and no division, and every time reads 0.
    if (m_tempo.empty() || m_wDivision == 0) return 0;
    auto it = std::upper_bound(m_tempo.begin(), m_tempo.end(), tick,
                               [](std::uint64_t t, const MidiTempo& m) { return t < m.tick; });
    // upper_bound finds the first change after the tick; the one before it is the segment that
    // holds the tick, and the tick 0 entry keeps i valid.
    const std::size_t i = static_cast<std::size_t>(it - m_tempo.begin()) - 1;
    const u128 scaled =
        m_tempoScaled[i] + static_cast<u128>(tick - m_tempo[i].tick) * m_tempo[i].microsPerQuarter;
    return Clamp64(scaled / m_wDivision);
}

DWORD MidiFile::LengthMs() const
{
    // Rounds down, then saturates at the DWORD maximum.
    const std::uint64_t ms = m_lengthMicros / 1000;
    return ms > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(ms);
}

} // namespace platform
