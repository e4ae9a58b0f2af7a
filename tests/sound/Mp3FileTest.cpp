/*
 * Checks that ztMp3File opens MPEG audio files, builds a wave format from the first frame header,
 * finds the audio data between ID3 tags, and reads and seeks within that data. Small helpers write
 * synthetic files to the work directory: a frame header padded with filler, optionally wrapped in
 * ID3v2 and ID3v1 tags. Another helper decodes the 12 extra format bytes into named fields. Each
 * table-driven test writes its case file, opens a fresh ztMp3File and compares the format, data
 * offsets and read results.
 */
#include "SoundTestSupport.h"
#include "sound/ztMp3File.h"

#include <gtest/gtest.h>

using namespace soundtest;
using zeltLib::ztMp3File;

namespace {

// Cases reuse one name, so each write replaces the file left by the previous case; the returned
// path is the one given to Open.
std::string Place(const std::string& name, const std::vector<BYTE>& bytes)
{
    const std::string path = WorkDir() + "/mp3/" + name;
    WriteBytes(path, bytes);
    return Kit(path);
}

// A frame header followed by filler up to `size` bytes.
std::vector<BYTE> FrameFile(std::initializer_list<BYTE> header, std::size_t size = 600)
{
    // Filler starts at the header's length, so a 4-byte header gives a file of exactly `size`
    // bytes whose byte i is i*13 truncated to a byte (byte 4 is 52).
    std::vector<BYTE> v(header);
    for (std::size_t i = v.size(); i < size; ++i)
        v.push_back(static_cast<BYTE>(i * 13));
    return v;
}

// The layer-3 fields that follow the 18-byte format: ID, flags, block size,
// frames per block, codec delay.
struct Layer3Fields
{
    WORD id;
    DWORD flags;
    WORD blockSize, framesPerBlock, codecDelay;
};

Layer3Fields FieldsOf(const platform::WaveFormat& f)
{
    // at16(i) joins extra[i] as the low byte with extra[i+1] as the high byte; flags join the
    // words at 2 and 4, low word first.
    auto at16 = [&](int i) { return static_cast<WORD>(f.extra[i] | (f.extra[i + 1] << 8)); };
    return {at16(0), static_cast<DWORD>(at16(2) | (at16(4) << 16)), at16(6), at16(8), at16(10)};
}

} // namespace

// Frame headers: the format comes from the first one. Bit rates and sample
// rates are those of ISO/IEC 11172-3 and 13818-3 (MPEG 2.5 halves the MPEG-2
// rates); the block size is bit rate x 144000 / sample rate.
TEST(Mp3File, FormatFromTheFirstFrameHeader)
{
    // For the first case, FF FB gives MPEG-1 layer 3 and 0x90 gives 128 kbit/s at 44.1 kHz, so avg
    // is 128000/8 = 16000 bytes/s and block size is 128 x 144000 / 44100 = 417.96, truncated to
    // 417.
    const struct Case
    {
        const char* what;
        std::initializer_list<BYTE> header;
        bool opens;
        DWORD rate, avg;
        WORD channels, blockSize;
    } cases[] = {
        {"MPEG-1 layer 3, 128 kbit/s, 44.1 kHz, joint stereo",
         {0xFF, 0xFB, 0x90, 0x64},
         true,
         44100,
         16000,
         2,
         417},
        {"MPEG-2 layer 3, 80 kbit/s, 22.05 kHz, mono", {0xFF, 0xF3, 0x90, 0xC4}, true, 22050, 10000, 1, 522},
        {"MPEG-2.5 layer 3, 80 kbit/s, 11.025 kHz, mono",
         {0xFF, 0xE3, 0x90, 0xC4},
         true,
         11025,
         10000,
         1,
         1044},
        {"MPEG-2.5 layer 3, 32 kbit/s, 8 kHz", {0xFF, 0xE3, 0x48, 0x00}, true, 8000, 4000, 2, 576},
        {"MPEG-1 layer 2, 160 kbit/s (described as layer 3)",
         {0xFF, 0xFD, 0x90, 0x04},
         true,
         44100,
         20000,
         2,
         522},
        {"free format", {0xFF, 0xFB, 0x00, 0x64}, true, 44100, 0, 2, 0},
        {"reserved version", {0xFF, 0xEB, 0x90, 0x64}, false, 0, 0, 0, 0},
        {"sync of 5 bits only", {0xFF, 0x08, 0x90, 0x64}, false, 0, 0, 0, 0},
        {"sync of 9 bits only", {0xFF, 0x9B, 0x90, 0x64}, false, 0, 0, 0, 0},
        {"no sync", {0x00, 0xFB, 0x90, 0x64}, false, 0, 0, 0, 0},
        {"reserved sample rate", {0xFF, 0xFB, 0x9C, 0x64}, false, 0, 0, 0, 0},
        {"forbidden bit rate", {0xFF, 0xFB, 0xF0, 0x64}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Place("header.mp3", FrameFile(c.header));
        LogCapture log("mp3-header");
        ztMp3File file;
        ASSERT_EQ(file.Open(name.c_str()), c.opens);
        // Rejected headers, like accepted ones, leave the log empty; only an invalid layer writes
        // a line, as the next test shows.
        EXPECT_TRUE(log.Lines().empty());
        if (!c.opens) continue;
        const platform::WaveFormat* f = file.GetFormat();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->formatTag, 85);
        EXPECT_EQ(f->samplesPerSec, c.rate);
        EXPECT_EQ(f->avgBytesPerSec, c.avg);
        EXPECT_EQ(f->channels, c.channels);
        EXPECT_EQ(f->blockAlign, 1);
        EXPECT_EQ(f->bitsPerSample, 0);
        ASSERT_EQ(f->extra.size(), 12u);
        const Layer3Fields l3 = FieldsOf(*f);
        EXPECT_EQ(l3.id, 1);
        EXPECT_EQ(l3.flags, 2u);
        // Free format has bit rate 0, so avg and block size both come out 0 while the file still
        // opens.
        EXPECT_EQ(l3.blockSize, c.blockSize);
        EXPECT_EQ(l3.framesPerBlock, 1);
        EXPECT_EQ(l3.codecDelay, 1393);
        // With no tags, the data starts after the 4-byte first header, so a 600-byte file has 596
        // data bytes.
        EXPECT_EQ(file.GetDataStart(), 4u);
        EXPECT_EQ(file.GetDataSize(), 600u - 4);
    }
}

TEST(Mp3File, InvalidLayerIsLogged)
{
    // F9 keeps the sync and MPEG-1 bits but carries the reserved layer bits.
    const std::string name = Place("layer.mp3", FrameFile({0xFF, 0xF9, 0x90, 0x64}));
    LogCapture log("mp3-layer");
    ztMp3File file;
    EXPECT_FALSE(file.Open(name.c_str()));
    EXPECT_EQ(log.Last(), "ztMp3File::Open MP3が無効なレイヤ");
}

// Tags: an ID3v2 tag (size from its four 7-bit bytes, plus 10 for the header
// or 20 with a footer) comes before the data, an ID3v1 tag (the last 128
// bytes, beginning "TAG") after it; the first frame's header is skipped.
TEST(Mp3File, TagsAreNotData)
{
    // Size goes out as four 7-bit bytes, high first; 990 becomes 0, 0, 7, 0x5E, and with the
    // 10-byte header the tag totals 1000 bytes.
    auto id3v2 = [](BYTE version, BYTE flags, DWORD size) {
        std::vector<BYTE> v = {'I',
                               'D',
                               '3',
                               version,
                               0,
                               flags,
                               static_cast<BYTE>((size >> 21) & 0x7F),
                               static_cast<BYTE>((size >> 14) & 0x7F),
                               static_cast<BYTE>((size >> 7) & 0x7F),
                               static_cast<BYTE>(size & 0x7F)};
        return v;
    };
    auto build = [&](std::vector<BYTE> head, std::size_t tagTotal, std::size_t frames, bool id3v1) {
        // Zero padding up to the tag's total length puts the frame header exactly where the parsed
        // size says the data begins.
        head.resize(tagTotal, 0);
        const auto frame = FrameFile({0xFF, 0xFB, 0x90, 0x64}, frames);
        head.insert(head.end(), frame.begin(), frame.end());
        if (id3v1) {
            head.push_back('T');
            head.push_back('A');
            head.push_back('G');
            head.resize(head.size() + 125, ' ');
        }
        return head;
    };
    // 130 bytes whose last 128 begin "TAG" inside the first frame's header.
    auto overlapping = FrameFile({0xFF, 0xFB, 0x90, 0x64}, 130);
    // Only the three letters are copied, over header bytes 2 and 3 and the first filler byte, so
    // the last 128 bytes start inside the header.
    std::copy_n("TAG", 3, overlapping.begin() + 2);
    // The rows show that a file opens only when more than 128 bytes follow any ID3v2 tag (129
    // leave 125 data bytes), and that the footer adds 10 bytes only for version 4.
    const struct Case
    {
        const char* what;
        std::vector<BYTE> file;
        bool opens;
        DWORD start, size;
        bool trailing;
    } cases[] = {
        {"ID3v2 (990) and ID3v1", build(id3v2(3, 0, 990), 1000, 2000, true), true, 1004,
         2000 + 1000 + 128 - 1000 - 128 - 4, true},
        {"ID3v2 only", build(id3v2(3, 0, 990), 1000, 2000, false), true, 1004, 1996, false},
        {"ID3v2.4 with a footer", build(id3v2(4, 0x10, 990), 1010, 2000, false), true, 1014, 1996, false},
        {"ID3v2.3 ignores the footer flag", build(id3v2(3, 0x10, 990), 1000, 2000, false), true, 1004, 1996,
         false},
        {"ID3v1 only", build({}, 0, 2000, true), true, 4, 1996, true},
        {"ID3v2 leaves 128 bytes", build(id3v2(3, 0, 990), 1000, 128, false), false, 0, 0, false},
        {"ID3v2 leaves 129 bytes", build(id3v2(3, 0, 990), 1000, 129, false), true, 1004, 125, false},
        {"ID3v2 larger than the file", build(id3v2(3, 0, 0x0FFFFFFF), 10, 2000, false), false, 0, 0, false},
        {"not ID3", build({'I', 'D', '4', 3, 0, 0, 0, 0, 0, 0}, 10, 2000, false), false, 0, 0, false},
        {"128 bytes", FrameFile({0xFF, 0xFB, 0x90, 0x64}, 128), false, 0, 0, false},
        {"ID3v1 over the frame header", overlapping, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Place("tags.mp3", c.file);
        ztMp3File file;
        ASSERT_EQ(file.Open(name.c_str()), c.opens);
        if (!c.opens) continue;
        EXPECT_EQ(file.GetDataStart(), c.start);
        EXPECT_EQ(file.GetDataSize(), c.size);
        EXPECT_EQ(file.HasTrailingTag(), c.trailing);
        // The data is the bytes between the tags, after the first header.
        std::vector<BYTE> out(c.file.size());
        // Asking for the whole file's length returns only the data size, since reads stop at the
        // data's end, before any ID3v1 tag.
        EXPECT_EQ(file.Read(out.data(), static_cast<DWORD>(out.size())), c.size);
        out.resize(c.size);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), c.file.begin() + c.start));
        EXPECT_EQ(file.Read(out.data(), 10), 0u);
    }
}

TEST(Mp3File, PositionsAndSeeks)
{
    const auto bytes = FrameFile({0xFF, 0xFB, 0x90, 0x64}, 1004);
    const std::string name = Place("seek.mp3", bytes);
    ztMp3File file;
    ASSERT_TRUE(file.Open(name.c_str()));
    ASSERT_EQ(file.GetDataSize(), 1000u);
    // At the start, Seek(0) answers 0; the steps below expect a nonzero seek to answer 4 plus the
    // new data position.
    EXPECT_EQ(file.Seek(0), 0);
    const struct
    {
        LONG seek;
        int pos;
    } steps[] = {{100, 100}, {-30, 70}, {-1000, 0}, {999, 999}, {5, 1000}};
    for (const auto& s : steps) {
        // Seeks are relative to the current data position and clamp to 0..1000: from 70, -1000
        // gives 0, and from 999, +5 gives 1000, the data size.
        EXPECT_EQ(file.Seek(s.seek), 4 + s.pos) << s.seek;
        EXPECT_EQ(file.GetCurrentPos(), s.pos) << s.seek;
    }
    BYTE b[4];
    // Nothing is read at the data's end; Rewind goes back to data position 0, so the next read
    // starts with the byte after the frame header.
    EXPECT_EQ(file.Read(b, 4), 0u);
    EXPECT_EQ(file.Rewind(), 0);
    EXPECT_EQ(file.Read(b, 4), 4u);
    EXPECT_EQ(b[0], bytes[4]);
    EXPECT_EQ(file.GetCurrentPos(), 4);
    EXPECT_TRUE(file.Close());
    // A second Close fails, and once closed, Rewind gives -1 and Read gives 0.
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.Rewind(), -1);
    EXPECT_EQ(file.Read(b, 4), 0u);
    EXPECT_FALSE(file.Open(Kit(WorkDir() + "/mp3/missing.mp3").c_str()));
}

// ffmpeg's own files: MPEG-1, MPEG-2 and MPEG-2.5 layer 3.
TEST(Mp3File, EncodedFiles)
{
    const struct
    {
        const char* fixture;
        DWORD rate;
        DWORD avg;
    } cases[] = {{"mp3_44k.mp3", 44100, 16000}, {"mp3_22k.mp3", 22050, 8000}, {"mp3_11k.mp3", 11025, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        ztMp3File file;
        // Every fixture is stereo; the 22 kHz and 11 kHz ones expect 8000 and 4000 bytes/s, that
        // is 64 and 32 kbit/s.
        ASSERT_TRUE(file.Open(Kit(GetFixture(c.fixture).file).c_str()));
        EXPECT_EQ(file.GetFormat()->samplesPerSec, c.rate);
        EXPECT_EQ(file.GetFormat()->avgBytesPerSec, c.avg);
        EXPECT_EQ(file.GetFormat()->channels, 2);
    }
}
