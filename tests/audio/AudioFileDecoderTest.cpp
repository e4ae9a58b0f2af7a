#include "Fixtures.h"
#include "platform/audio/AudioFileDecoder.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace audiotest;

namespace {

std::vector<BYTE> ReadAll(AudioFileDecoder& d, std::size_t chunk)
{
    std::vector<BYTE> out;
    std::vector<BYTE> buffer(chunk);
    for (;;) {
        const DWORD n = d.Read(buffer.data(), static_cast<DWORD>(chunk));
        if (n == 0) break;
        EXPECT_EQ(n % d.Format().blockAlign, 0u);
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        if (n < chunk - chunk % d.Format().blockAlign) {
            EXPECT_TRUE(d.AtEnd()); // a short read only at the end
        }
    }
    EXPECT_TRUE(d.AtEnd());
    return out;
}

} // namespace

// Whatever libavformat opens comes out as 16-bit PCM at the file's own rate,
// the same as ffmpeg's decoding of the file, in any request size.
TEST(AudioFileDecoder, DecodesLikeTheReferenceDecoder)
{
    struct Case
    {
        const char* name;
        WORD channels;
        DWORD rate;
    } cases[] = {{"ima", 2, 22050}, {"ms_mono", 1, 22050},    {"gsm", 1, 8000},
                 {"mp2", 2, 44100}, {"mp3_tagged", 2, 44100}, {"mp3_8k", 1, 8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fixture& fx = GetFixture(c.name);
        std::string error;
        auto d = AudioFileDecoder::Open(fx.file, &error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->Format(), MakePcmFormat(c.channels, c.rate, 16));
        const auto reference = ReadFile(fx.reference);
        for (std::size_t chunk : {4u, 4095u * 4, 1u << 20}) {
            ASSERT_TRUE(d->Seek(0));
            EXPECT_EQ(d->PositionFrames(), 0);
            const auto out = ReadAll(*d, chunk);
            EXPECT_EQ(out.size(), reference.size()) << chunk;
            EXPECT_TRUE(out == reference) << chunk;
            EXPECT_EQ(d->PositionFrames(), static_cast<std::int64_t>(out.size() / d->Format().blockAlign));
        }
        // As long as the reference (MP3 within two frames: the container
        // counts the encoder's delay and padding too).
        EXPECT_NEAR(static_cast<double>(d->DurationFrames()), reference.size() / (2.0 * c.channels),
                    fx.mpeg ? 2304 : 0);
    }
}

// Seeking lands exactly on the asked frame, also where the container's own
// timestamps are estimates (ADPCM WAVE, MPEG with encoder delay); the start
// replays the very same bytes as the first pass (a looping reader relies on it).
TEST(AudioFileDecoder, SeeksToTheAskedFrame)
{
    for (const char* name : {"alaw", "ima", "mp3_tagged", "mp2"}) {
        SCOPED_TRACE(name);
        const Fixture& fx = GetFixture(name);
        const auto reference = ToSamples(ReadFile(fx.reference));
        auto d = AudioFileDecoder::Open(fx.file, nullptr);
        ASSERT_TRUE(d);
        const auto first = ReadAll(*d, 8192);
        const std::int64_t frames = static_cast<std::int64_t>(reference.size() / 2);
        for (std::int64_t frame :
             {std::int64_t{30000}, std::int64_t{1}, std::int64_t{40000}, std::int64_t{0}}) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(d->Seek(frame));
            EXPECT_EQ(d->PositionFrames(), frame);
            std::vector<BYTE> bytes(4000 * 4);
            ASSERT_EQ(d->Read(bytes.data(), static_cast<DWORD>(bytes.size())), bytes.size());
            const auto out = ToSamples(bytes);
            // MPEG decoders carry a rounding state from frame to frame that
            // decoding from a seek point cannot rebuild: one step off at most.
            const int tolerance = fx.mpeg ? 1 : 0;
            int worst = 0;
            for (std::size_t i = 0; i < out.size(); ++i)
                worst = std::max(worst, std::abs(out[i] - reference[frame * 2 + i]));
            EXPECT_LE(worst, tolerance);
        }
        // Past the end: nothing to read.
        ASSERT_TRUE(d->Seek(frames + 10));
        BYTE b[4];
        EXPECT_EQ(d->Read(b, 4), 0u);
        EXPECT_TRUE(d->AtEnd());
        ASSERT_TRUE(d->Seek(0));
        EXPECT_TRUE(ReadAll(*d, 8192) == first);
    }
}

TEST(AudioFileDecoder, UnreadableFilesFailCleanly)
{
    const std::string dir = WorkDir();
    const std::string text = dir + "/not-sound.txt";
    RunTool("printf 'just some text that is not a sound\\r\\n' > '" + text + "'");
    const std::string empty = dir + "/empty.wav";
    RunTool(": > '" + empty + "'");
    const std::string truncated = dir + "/truncated.wav";
    RunTool("head -c 30 '" + GetFixture("ima").file + "' > '" + truncated + "'");
    for (const std::string& path : {dir + "/missing.mp3", text, empty, truncated}) {
        std::string error;
        auto d = AudioFileDecoder::Open(path, &error);
        EXPECT_FALSE(d) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

// Names are paths on disk, never protocol names, even with a colon in them.
TEST(AudioFileDecoder, NamesAreLocalPaths)
{
    const std::string path = WorkDir() + "/bgm:01.wav";
    ASSERT_TRUE(RunTool("cp '" + GetFixture("alaw").file + "' '" + path + "'"));
    auto d = AudioFileDecoder::Open(path, nullptr);
    ASSERT_TRUE(d);
    EXPECT_TRUE(ReadAll(*d, 65536) == ReadFile(GetFixture("alaw").reference));
}

// More than two channels are mixed down to two.
TEST(AudioFileDecoder, SurroundBecomesStereo)
{
    const std::string path = WorkDir() + "/surround.wav";
    ASSERT_TRUE(RunTool("sox -n -r 48000 -c 6 -b 16 '" + path + "' synth 0.5 sine 500 gain -6"));
    auto d = AudioFileDecoder::Open(path, nullptr);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Format(), MakePcmFormat(2, 48000, 16));
    const auto out = ToSamples(ReadAll(*d, 65536));
    EXPECT_EQ(out.size(), 24000u * 2);
    EXPECT_NEAR(MeasurePitch(out, 2, 0, 48000), 500.0, 0.5);
    EXPECT_GT(Rms(out, 2, 1), 1000.0);
}
