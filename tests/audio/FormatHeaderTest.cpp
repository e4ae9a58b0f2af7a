/*
 * Tests the two header parsers against fixed byte blocks and against the encoded fixtures.
 * ParseWaveFormat gets format blocks cut to various lengths and may read no further than the
 * length it is given; SerializeWaveFormat must then rebuild the original bytes.
 * ParseMpegAudioHeader is checked against a table of four-byte headers with expected field values.
 * It is then walked across whole ffmpeg-encoded streams, where each frameBytes must lead straight
 * to the next header and the frame count must match the size of ffmpeg's own decoding.
 */
#include "Fixtures.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/MpegAudioHeader.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace audiotest;

// Format blocks as files store them: 16-byte PCM chunks, 18-byte blocks, and
// extra-size fields that claim more than the block holds.
TEST(WaveFormatBlock, ReadsOnlyWhatTheBlockHolds)
{
    const BYTE pcm16[] = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
    const BYTE ima20[] = {0x11, 0, 1, 0, 0x22, 0x56, 0, 0, 0xD7, 0x2B, 0, 0, 0, 2, 4, 0, 2, 0, 0xF9, 3};
    // Nineteen bytes: an 18-byte block whose extra-size field asks for more than is there,
    // followed by one extra byte. A parser that followed the field would read past the end of the
    // block.
    const BYTE claims[] = {0x11, 0, 1, 0, 0x22, 0x56, 0, 0, 0xD7, 0x2B, 0, 0, 0, 2, 4, 0, 0x20, 0, 0xF9};
    // One row per block and readable length; the expected fields matter only when ok is true.
    // Cutting ima20 to 18 bytes keeps the extra-size field but none of its bytes, so extra comes
    // back empty. 15 bytes of pcm16 are one short of the smallest block that parses.
    struct Case
    {
        const BYTE* block;
        std::size_t size;
        bool ok;
        WORD tag;
        DWORD rate;
        DWORD avg;
        WORD align;
        std::vector<BYTE> extra;
    } cases[] = {
        {pcm16, 16, true, 1, 44100, 176400, 4, {}},
        {ima20, 20, true, 0x11, 22050, 11223, 512, {0xF9, 3}},
        {claims, sizeof claims, true, 0x11, 22050, 11223, 512, {0xF9}}, // claims 32 bytes, holds 1
        {ima20, 18, true, 0x11, 22050, 11223, 512, {}},
        {pcm16, 15, false, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        WaveFormat f;
        ASSERT_EQ(ParseWaveFormat(c.block, c.size, &f), c.ok);
        // After a failed parse the test makes no claim about f, so its fields are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(f.formatTag, c.tag);
        EXPECT_EQ(f.samplesPerSec, c.rate);
        EXPECT_EQ(f.avgBytesPerSec, c.avg);
        EXPECT_EQ(f.blockAlign, c.align);
        EXPECT_EQ(f.extra, c.extra);
    }
    // Round trip: serializing the parsed 20-byte block must give back exactly the same bytes,
    // extra bytes included.
    WaveFormat f;
    ASSERT_TRUE(ParseWaveFormat(ima20, sizeof ima20, &f));
    const auto back = SerializeWaveFormat(f);
    EXPECT_EQ(back, std::vector<BYTE>(ima20, ima20 + sizeof ima20));
}

// Frame headers, with the values of the MPEG audio standard's tables.
TEST(MpegAudioHeader, TableOfHeaders)
{
    struct Case
    {
        BYTE h[4];
        bool ok;
        MpegVersion version;
        int layer;
        DWORD bitrate;
        DWORD rate;
        int channels;
        DWORD frameBytes;
        DWORD samples;
    } cases[] = {
        {{0xFF, 0xFB, 0x90, 0x64}, true, MpegVersion::Mpeg1, 3, 128000, 44100, 2, 417, 1152},
        {{0xFF, 0xFB, 0x92, 0x64}, true, MpegVersion::Mpeg1, 3, 128000, 44100, 2, 418, 1152}, // padded
        {{0xFF, 0xFB, 0x94, 0xC4}, true, MpegVersion::Mpeg1, 3, 128000, 48000, 1, 384, 1152},
        {{0xFF, 0xFD, 0x84, 0x04}, true, MpegVersion::Mpeg1, 2, 128000, 48000, 2, 384, 1152},
        {{0xFF, 0xFF, 0x10, 0x00}, true, MpegVersion::Mpeg1, 1, 32000, 44100, 2, 32, 384},
        {{0xFF, 0xF3, 0x80, 0x64}, true, MpegVersion::Mpeg2, 3, 64000, 22050, 2, 208, 576},
        {{0xFF, 0xE3, 0x28, 0xC4}, true, MpegVersion::Mpeg25, 3, 16000, 8000, 1, 144, 576},
        {{0xFF, 0xE3, 0x10, 0xC4}, true, MpegVersion::Mpeg25, 3, 8000, 11025, 1, 52, 576},
        {{0xFF, 0xEB, 0x90, 0x64}, false, MpegVersion::Mpeg1, 0, 0, 0, 0, 0, 0}, // version bits 01: reserved
        {{0xFF, 0xF9, 0x90, 0x64}, false, MpegVersion::Mpeg1, 0, 0, 0, 0, 0, 0}, // layer bits 00: reserved
        {{0xFF, 0xFB, 0x00, 0x64}, false, MpegVersion::Mpeg1, 0, 0, 0, 0, 0, 0}, // free format
        {{0xFF, 0xFB, 0xF0, 0x64}, false, MpegVersion::Mpeg1, 0, 0, 0, 0, 0, 0}, // bit-rate index 15
        {{0xFF, 0xFB, 0x9C, 0x64}, false, MpegVersion::Mpeg1, 0, 0, 0, 0, 0, 0}, // sample-rate index 3
        {{0xFF, 0x1B, 0x90, 0x64}, false, MpegVersion::Mpeg1, 0, 0, 0, 0, 0, 0}, // no frame sync
        {{0x49, 0x44, 0x33, 0x04}, false, MpegVersion::Mpeg1, 0, 0, 0, 0, 0, 0}, // "ID3"
    };
    // The trace prints the four header bytes in hex so that a failing row can be told apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.h[0]) << " " << int(c.h[1]) << " " << int(c.h[2])
                                        << " " << int(c.h[3]));
        MpegAudioHeader h;
        ASSERT_EQ(ParseMpegAudioHeader(c.h, 4, &h), c.ok);
        // Rows that must fail carry zero placeholders in the other columns, which are never
        // compared.
        if (!c.ok) continue;
        EXPECT_EQ(h.version, c.version);
        EXPECT_EQ(h.layer, c.layer);
        EXPECT_EQ(h.bitrate, c.bitrate);
        EXPECT_EQ(h.sampleRate, c.rate);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.frameBytes, c.frameBytes);
        EXPECT_EQ(h.samplesPerFrame, c.samples);
    }
    // A valid header offered with a length of only three bytes must still be refused; the output
    // pointer here is null.
    const BYTE ok[4] = {0xFF, 0xFB, 0x90, 0x64};
    EXPECT_FALSE(ParseMpegAudioHeader(ok, 3, nullptr));
}

// The first frame of files that ffmpeg encoded agrees with what ffprobe says
// of their stream, and walking frame by frame lands on a header every time.
TEST(MpegAudioHeader, AgreesWithTheEncodedFiles)
{
    // The listed fixtures were encoded without an ID3v2 tag or Xing frame (see Fixtures.h), so
    // each file is expected to start on a frame header and to hold nothing but frames.
    struct Case
    {
        const char* name;
        DWORD rate;
        int channels;
        DWORD bitrate;
        int layer;
    } cases[] = {{"mp3_44k", 44100, 2, 128000, 3},
                 {"mp3_22k", 22050, 2, 64000, 3},
                 {"mp3_8k", 8000, 1, 16000, 3},
                 {"mp2", 44100, 2, 128000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = ReadFile(GetFixture(c.name).file);
        MpegAudioHeader h;
        ASSERT_TRUE(ParseMpegAudioHeader(file.data(), file.size(), &h));
        EXPECT_EQ(h.sampleRate, c.rate);
        EXPECT_EQ(h.channels, c.channels);
        EXPECT_EQ(h.bitrate, c.bitrate);
        EXPECT_EQ(h.layer, c.layer);
        std::size_t at = 0;
        int frames = 0;
        // Steps by frameBytes from header to header; a wrong size lands off a sync word and fails
        // the parse at that offset.
        while (at + 4 <= file.size()) {
            ASSERT_TRUE(ParseMpegAudioHeader(&file[at], file.size() - at, &h))
                << "frame " << frames << " at " << at;
            at += h.frameBytes;
            ++frames;
        }
        // The last frame must end exactly at the end of the file, with no trailing bytes and no
        // cut frame. After that, frames times samples per frame times channels times two bytes
        // must equal the size of ffmpeg's 16-bit decoding, with h holding the last frame's header.
        EXPECT_EQ(at, file.size());
        // As many samples as ffmpeg decodes from the file.
        EXPECT_EQ(frames * h.samplesPerFrame * c.channels * 2, ReadFile(GetFixture(c.name).reference).size());
    }
}
