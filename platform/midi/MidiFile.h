#pragma once

// A Standard MIDI File read into one time-ordered list of events with exact
// times, for the sequencer (MidiSequencer.h) and for tests.
//
// What the kit may rely on:
// - Formats 0 and 1 are read; format 2 (independent sequences) is refused.
//   Chunks other than "MTrk" after the header are skipped; the header may be
//   longer than 6 bytes (the rest is skipped).
// - Running status is followed; meta events and system exclusive cancel it.
// - Kept: channel messages (0x80-0xEF), system exclusive messages (0xF0; the
//   payload without the leading 0xF0 and the closing 0xF7; one with a byte of
//   0x80 or more inside is dropped), tempo changes (meta
//   0x51) and each track's end (meta 0x2F, or the last event when a track has
//   none). Other meta events and 0xF7 escapes are skipped.
// - Events of all tracks are merged by tick; at the same tick, lower tracks
//   come first and each track keeps its own order. Tempo changes of any track
//   apply to all (format 1 keeps them in the first track).
// - Times: with ticks per quarter note, the time of tick t is the sum over the
//   tempo segments before t of ticks x microseconds-per-quarter / division,
//   computed exactly and rounded down once to whole microseconds; the tempo is
//   500,000 us per quarter until the first change. With SMPTE timing (negative
//   frames-per-second byte: 24, 25, 29 = 30 drop-frame at 30000/1001, 30),
//   ticks are fractions of a frame and tempo changes do not matter.
// - Milliseconds are the microseconds divided by 1000, rounded down. The
//   length is the time of the latest track end.
// - Untrusted data: every read is bounded; a file that is truncated, has a
//   chunk or event running past its end, a data byte without a status, a
//   variable-length number longer than 4 bytes, an unknown status byte, a
//   division of 0, or more than kMaxMidiFileBytes bytes fails with a reason.
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr std::size_t kMaxMidiFileBytes = 8u << 20;
constexpr DWORD kDefaultMicrosPerQuarter = 500000;

struct MidiEvent
{
    std::uint64_t tick = 0;
    std::uint64_t micros = 0; // time from the start of the file
    BYTE status = 0;          // 0x80-0xEF channel message, 0xF0 system exclusive
    BYTE data1 = 0;
    BYTE data2 = 0;                // 0 for one-byte messages
    std::uint32_t sysexOffset = 0; // 0xF0: payload in SysexData()
    std::uint32_t sysexLength = 0;
};

struct MidiTempo
{
    std::uint64_t tick = 0;
    DWORD microsPerQuarter = kDefaultMicrosPerQuarter;
    std::uint64_t micros = 0; // time of this change
};

class MidiFile
{
  public:
    // Reads a whole file image. false (with the reason in *error) on malformed data.
    bool Parse(const BYTE* data, std::size_t size, std::string* error);

    int Format() const { return m_nFormat; }
    int TrackCount() const { return m_nTracks; }
    // The header's division word: ticks per quarter note, or the SMPTE form.
    WORD Division() const { return m_wDivision; }

    const std::vector<MidiEvent>& Events() const { return m_events; }
    const std::vector<MidiTempo>& TempoMap() const { return m_tempo; }
    const std::vector<BYTE>& SysexData() const { return m_sysex; }

    std::uint64_t EndTick() const { return m_endTick; }
    std::uint64_t LengthMicros() const { return m_lengthMicros; }
    // The length in milliseconds (clamped to 0xFFFFFFFF).
    DWORD LengthMs() const;

    // Time of any tick on the file's tempo map.
    std::uint64_t TickToMicros(std::uint64_t tick) const;

  private:
    int m_nFormat = 0;
    int m_nTracks = 0;
    WORD m_wDivision = 0;
    std::vector<MidiEvent> m_events;
    std::vector<MidiTempo> m_tempo;
    // Exact times of the tempo changes: microseconds x division (ticks per
    // quarter), or microseconds x frames-per-second denominator (SMPTE).
    std::vector<unsigned __int128> m_tempoScaled;
    std::vector<BYTE> m_sysex;
    bool m_bSmpte = false;
    std::uint64_t m_smpteNum = 0; // SMPTE: microseconds = tick x num / den
    std::uint64_t m_smpteDen = 1;
    std::uint64_t m_endTick = 0;
    std::uint64_t m_lengthMicros = 0;
};

} // namespace platform
