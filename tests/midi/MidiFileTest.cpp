// The MIDI file reader against files built byte by byte; every expected time
// is worked out by hand from the file format (comments show the sums).
#include "MidiBuilder.h"
#include "platform/midi/MidiFile.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace miditest;

namespace {

struct TimingCase
{
    const char* name;
    Bytes file;
    DWORD lengthMs;
    std::uint64_t lengthMicros;
    std::vector<std::uint64_t> eventMicros; // of the kept events, in order
};

std::vector<TimingCase> TimingCases()
{
    std::vector<TimingCase> cases;
    // 192 ticks at 96 per quarter and the default 500,000 us per quarter: 1 s.
    cases.push_back({"default tempo",
                     Smf(0, 96, {Track().Ev(0, {0x90, 60, 100}).Ev(96, {0x80, 60, 0}).End(96)}),
                     1000,
                     1000000,
                     {0, 500000}});
    // 960 ticks x 600,000 / 480 = 1.2 s; then 300,000 per quarter: tick 1440 at
    // 1.2 s + 480 x 300,000 / 480 = 1.5 s, tick 1920 at 1.8 s.
    cases.push_back({"tempo change",
                     Smf(0, 480,
                         {Track()
                              .Tempo(0, 600000)
                              .Ev(0, {0x90, 60, 100})
                              .Tempo(960, 300000)
                              .Ev(480, {0x80, 60, 0})
                              .End(480)}),
                     1800,
                     1800000,
                     {0, 1500000}});
    // Format 1: the tempo map in track 0 (400,000 until tick 240, then 250,000;
    // 120 per quarter). Tick 120: 400,000 us. Tick 240: 800,000. Tick 480:
    // 800,000 + 240 x 250,000 / 120 = 1,300,000. Track 2 ends last, at tick
    // 720: 800,000 + 480 x 250,000 / 120 = 1,800,000.
    cases.push_back({"format 1 tempo track",
                     Smf(1, 120,
                         {Track().Tempo(0, 400000).Tempo(240, 250000).End(0),
                          Track().Ev(120, {0x90, 64, 90}).Ev(360, {0x80, 64, 0}).End(120),
                          Track().Ev(0, {0xC1, 5}).End(720)}),
                     1800,
                     1800000,
                     {0, 400000, 1300000}});
    // Three one-tick segments of 1000 us per quarter at 3 ticks per quarter:
    // exactly 1000 us (rounding each segment would give 3 x 333 = 999).
    cases.push_back({"exact over segments",
                     Smf(0, 3,
                         {Track()
                              .Tempo(0, 1000)
                              .Ev(1, {0x90, 60, 1})
                              .Tempo(0, 1000)
                              .Ev(1, {0x80, 60, 0})
                              .Tempo(0, 1000)
                              .End(1)}),
                     1,
                     1000,
                     {333, 666}});
    // 7000 ticks x 1,000,001 / 7 = 1,000,001,000 us.
    cases.push_back(
        {"long piece", Smf(0, 7, {Track().Tempo(0, 1000001).End(7000)}), 1000001, 1000001000, {}});
    // Two tempo changes at one tick: the later one holds (200,000 x 100 / 100).
    cases.push_back({"later tempo at one tick wins",
                     Smf(0, 100, {Track().Tempo(0, 1000000).Tempo(0, 200000).End(100)}),
                     200,
                     200000,
                     {}});
    // SMPTE 25 frames/s x 40 ticks per frame = 1000 ticks per second; tempo
    // changes do not matter.
    cases.push_back({"smpte 25",
                     Smf(0, 0xE728, {Track().Tempo(0, 250000).Ev(1, {0x90, 60, 100}).End(2499)}),
                     2500,
                     2500000,
                     {1000}});
    // 30 drop-frame runs at 30000/1001 frames/s; 100 ticks per frame: tick
    // 2997 is 2997 x 1001 / 3 = 999,999 us.
    cases.push_back(
        {"smpte 30 drop", Smf(0, 0xE364, {Track().Ev(3, {0xB0, 7, 100}).End(2994)}), 999, 999999, {1001}});
    // A track without its end event ends at its last event.
    cases.push_back({"no end of track",
                     Smf(0, 96, {Track().Ev(0, {0x90, 60, 100}).Ev(48, {0x80, 60, 0})}),
                     250,
                     250000,
                     {0, 250000}});
    return cases;
}

} // namespace

TEST(MidiFile, TimesAndLengthFollowTheTempoMap)
{
    for (const TimingCase& c : TimingCases()) {
        SCOPED_TRACE(c.name);
        MidiFile f;
        std::string error;
        ASSERT_TRUE(f.Parse(c.file.data(), c.file.size(), &error)) << error;
        EXPECT_EQ(f.LengthMs(), c.lengthMs);
        EXPECT_EQ(f.LengthMicros(), c.lengthMicros);
        ASSERT_EQ(f.Events().size(), c.eventMicros.size());
        for (std::size_t i = 0; i < c.eventMicros.size(); ++i)
            EXPECT_EQ(f.Events()[i].micros, c.eventMicros[i]) << i;
    }
}

TEST(MidiFile, TempoMapListsTheChanges)
{
    // 400,000 until tick 240 (120 per quarter): the change lands at 800,000 us.
    const Bytes file = Smf(1, 120, {Track().Tempo(0, 400000).Tempo(240, 250000).End(0), Track().End(10)});
    MidiFile f;
    ASSERT_TRUE(f.Parse(file.data(), file.size(), nullptr));
    ASSERT_EQ(f.TempoMap().size(), 2u);
    EXPECT_EQ(f.TempoMap()[0].microsPerQuarter, 400000u);
    EXPECT_EQ(f.TempoMap()[1].tick, 240u);
    EXPECT_EQ(f.TempoMap()[1].micros, 800000u);
    // Tick 360: 800,000 + 120 x 250,000 / 120.
    EXPECT_EQ(f.TickToMicros(360), 1050000u);
    EXPECT_EQ(f.Format(), 1);
    EXPECT_EQ(f.TrackCount(), 2);
}

TEST(MidiFile, RunningStatusAndMergeOrder)
{
    // Track 1 uses running status (a text meta event in between ends it, so the
    // last message names its status again); track 2 has events at the same
    // ticks, which come after track 1's.
    const Bytes file =
        Smf(1, 96,
            {Track()
                 .Ev(0, {0x91, 60, 100})
                 .Ev(10, {62, 101})
                 .Ev(10, {60, 0})
                 .Ev(0, {0xFF, 0x01, 0x01, 'a'})
                 .Ev(0, {0x81, 62, 0})
                 .Ev(0, {0xC1, 7})
                 .Ev(0, {9})
                 .End(0),
             Track().Ev(0, {0xB2, 7, 90}).Ev(10, {0xE2, 0x00, 0x50}).Ev(10, {0xD2, 33}).End(0)});
    MidiFile f;
    std::string error;
    ASSERT_TRUE(f.Parse(file.data(), file.size(), &error)) << error;
    struct Expected
    {
        std::uint64_t tick;
        int status, d1, d2;
    } expected[] = {
        {0, 0x91, 60, 100}, {0, 0xB2, 7, 90}, {10, 0x91, 62, 101}, {10, 0xE2, 0x00, 0x50}, {20, 0x91, 60, 0},
        {20, 0x81, 62, 0},  {20, 0xC1, 7, 0}, {20, 0xC1, 9, 0},    {20, 0xD2, 33, 0},
    };
    ASSERT_EQ(f.Events().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.Events()[i].tick, expected[i].tick);
        EXPECT_EQ(f.Events()[i].status, expected[i].status);
        EXPECT_EQ(f.Events()[i].data1, expected[i].d1);
        EXPECT_EQ(f.Events()[i].data2, expected[i].d2);
    }
}

TEST(MidiFile, SystemExclusivePayloadAndSkippedChunks)
{
    // An unknown chunk before the track is skipped; the GM-on message keeps its
    // payload without F0 and F7; an F7 escape and a message with a status
    // byte inside are dropped.
    Bytes file = Smf(0, 96, {});
    file[11] = 1; // one track follows the extra chunk
    file.insert(file.end(), {'X', 'y', 'z', 'w', 0, 0, 0, 2, 0xAA, 0xBB});
    Track t;
    t.Ev(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Ev(0, {0xF7, 0x02, 0x12, 0x34})
        .Ev(0, {0xF0, 0x04, 0x41, 0x90, 0x10, 0xF7})
        .End(0);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Put32(file, static_cast<std::uint32_t>(t.data.size()));
    file.insert(file.end(), t.data.begin(), t.data.end());
    MidiFile f;
    std::string error;
    ASSERT_TRUE(f.Parse(file.data(), file.size(), &error)) << error;
    ASSERT_EQ(f.Events().size(), 1u);
    const MidiEvent& e = f.Events()[0];
    EXPECT_EQ(e.status, 0xF0);
    ASSERT_EQ(e.sysexLength, 4u);
    const Bytes payload(f.SysexData().begin() + e.sysexOffset, f.SysexData().begin() + e.sysexOffset + 4);
    EXPECT_EQ(payload, (Bytes{0x7E, 0x7F, 0x09, 0x01}));
}

TEST(MidiFile, MalformedFilesFailCleanly)
{
    const Bytes good = Smf(0, 96, {Track().Ev(0, {0x90, 60, 100}).End(96)});
    auto withTrack = [](std::initializer_list<int> events) {
        Track t;
        t.data.assign(events.begin(), events.end());
        return Smf(0, 96, {t});
    };
    Bytes longChunk = good;
    longChunk[21] += 1; // the track's length now runs one byte past the end
    Bytes shortHeader = good;
    shortHeader[7] = 5;
    Bytes format2 = good;
    format2[9] = 2;
    Bytes noTracks = good;
    noTracks[11] = 0;
    Bytes moreTracks = good;
    moreTracks[11] = 2;
    Bytes division0 = good;
    division0[12] = division0[13] = 0;
    Bytes smpte23 = good;
    smpte23[12] = 0xE9; // -23 frames per second
    Bytes huge(kMaxMidiFileBytes + 1, 0);
    std::copy(good.begin(), good.end(), huge.begin());
    struct Case
    {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
        {"header cut short", Bytes(good.begin(), good.begin() + 12)},
        {"header length 5", shortHeader},
        {"format 2", format2},
        {"no tracks", noTracks},
        {"division 0", division0},
        {"SMPTE 23", smpte23},
        {"chunk past the end", longChunk},
        {"missing track", moreTracks},
        {"five-byte delta", withTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})},
        {"data without status", withTrack({0x00, 60, 100})},
        {"status inside a message", withTrack({0x00, 0x90, 60, 0x90})},
        {"message cut by the chunk", withTrack({0x00, 0x90, 60})},
        {"delta without event", withTrack({0x00, 0x90, 60, 100, 0x10})},
        {"meta past the chunk", withTrack({0x00, 0xFF, 0x01, 0x10, 'a'})},
        {"sysex past the chunk", withTrack({0x00, 0xF0, 0x7F, 0x01})},
        {"system common status", withTrack({0x00, 0xF3, 0x01})},
        {"running status after meta",
         withTrack({0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x00, 0x00, 61, 100})},
        {"too large", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiFile f;
        std::string error;
        EXPECT_FALSE(f.Parse(c.file.data(), c.file.size(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(f.Events().empty());
    }
}
