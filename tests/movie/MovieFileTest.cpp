// Random access to a 15 fps AVI made by ffmpeg: stream information, the
// sample due at a time, pictures decoded once each, every pixel layout, and
// the sound against ffmpeg's own decoding.
#include "MovieFixtures.h"
#include "platform/movie/MovieFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;
using namespace movietest;

namespace {

// Records the open error as a failed expectation but still returns the null result, so each caller
// must ASSERT on it before use.
std::unique_ptr<MovieFile> OpenAvi()
{
    std::string error;
    auto file = MovieFile::Open(GetFixtures().avi, &error);
    EXPECT_TRUE(file) << error;
    return file;
}

// Pictures the decoder must produce to show sample n after sample `from`
// (-1: nothing decoded yet) of a 15 fps stream: forward up to one second
// ahead, or when no key frame lies between them; else from the key frame
// before n, which ffprobe's key flags give.
int DecodesToReach(const Probe& p, int from, int n)
{
    int key = n;
    // Steps back from n to the nearest flagged key frame; sample 0 ends the walk even if it is
    // unflagged.
    while (key > 0 && !p.key[key])
        --key;
    // For example, with key frames every 10 samples as the fixture is made: from -1 to 15 gives
    // key 10, so 15 - 10 + 1 = 6. From 15 to 3 goes backwards, so 3 - 0 + 1 = 4. From 4 to 37 is
    // 33 ahead with key 30 after 4, so 37 - 30 + 1 = 8. From 37 to 38 is one forward.
    if (from >= 0 && from < n && (n - from <= 15 || key <= from)) return n - from;
    return n - key + 1;
}

} // namespace

TEST(MovieFile, StreamInformationAndSampleTimes)
{
    auto file = OpenAvi();
    ASSERT_TRUE(file);
    const Probe probe = ProbeVideo(GetFixtures().avi);
    EXPECT_TRUE(file->HasVideo());
    EXPECT_TRUE(file->HasAudio());
    const MovieStreamInfo& info = file->VideoInfo();
    EXPECT_EQ(info.rate, 15u);
    EXPECT_EQ(info.scale, 1u);
    EXPECT_EQ(info.length, static_cast<LONG>(probe.pts.size()));
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
    // floor(ms x 15 / 1000), within 0..44.
    const std::pair<LONG, LONG> times[] = {{-5, 0},    {0, 0},     {66, 0},    {67, 1},   {1000, 15},
                                           {1066, 15}, {1067, 16}, {2999, 44}, {5000, 44}};
    // For instance, 67 x 15 / 1000 = 1.005 gives 1 and 1067 gives 16.005, so 16. Meanwhile 5000
    // (75) and -5 are clamped to the last and first samples.
    for (auto [ms, sample] : times)
        EXPECT_EQ(file->TimeToSample(ms), sample) << ms;
    // Going back from sample to milliseconds truncates: 1 x 1000 / 15 = 66.67 gives 66.
    EXPECT_EQ(file->SampleToTime(15), 1000);
    EXPECT_EQ(file->SampleToTime(1), 66);
}

TEST(MovieFile, TheSampleAtOneSecondIsSampleFifteenDecodedOnce)
{
    auto file = OpenAvi();
    ASSERT_TRUE(file);
    const Probe probe = ProbeVideo(GetFixtures().avi);
    Plane plane(160, 120, kFormatBgrx32);
    const LONG n = file->TimeToSample(1000);
    ASSERT_TRUE(file->DecodeFrame(n, plane.target));
    EXPECT_EQ(PictureNumber(plane.target), 15);
    // With nothing decoded yet, reaching 15 costs the pictures from the key frame before it.
    EXPECT_EQ(file->FramesDecoded(), static_cast<std::uint64_t>(DecodesToReach(probe, -1, 15)));
    // Drawing it again within the same frame interval decodes nothing.
    const std::uint64_t before = file->FramesDecoded();
    // 1060 ms maps to 15.9, which is sample 15 again, so it is served without a new decode.
    ASSERT_TRUE(file->DecodeFrame(file->TimeToSample(1060), plane.target));
    EXPECT_EQ(file->FramesDecoded(), before);
    EXPECT_EQ(PictureNumber(plane.target), 15);
}

TEST(MovieFile, PlayingThroughDecodesEachSampleOnce)
{
    auto file = OpenAvi();
    ASSERT_TRUE(file);
    const LONG length = file->VideoInfo().length;
    Plane plane(160, 120, kFormatRgbx32);
    for (LONG n = 0; n < length; ++n) {
        // Every sample is asked for twice, and only the first call may decode, so the total equals
        // the stream length.
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(file->DecodeFrame(n, plane.target)) << n;
            EXPECT_EQ(PictureNumber(plane.target), n);
        }
    }
    EXPECT_EQ(file->FramesDecoded(), static_cast<std::uint64_t>(length));
}

TEST(MovieFile, JumpsStartFromTheKeyFrameBefore)
{
    auto file = OpenAvi();
    ASSERT_TRUE(file);
    const Probe probe = ProbeVideo(GetFixtures().avi);
    Plane plane(160, 120, kFormatBgr24);
    int at = -1;
    // The order mixes a first jump, backward jumps, single steps forward and far jumps ahead. at
    // holds the last sample shown, so DecodesToReach knows where decoding stands.
    for (int n : {15, 3, 4, 37, 38, 12, 24, 44, 43}) {
        SCOPED_TRACE(n);
        const std::uint64_t before = file->FramesDecoded();
        ASSERT_TRUE(file->DecodeFrame(n, plane.target));
        EXPECT_EQ(PictureNumber(plane.target), n);
        EXPECT_EQ(file->FramesDecoded() - before, static_cast<std::uint64_t>(DecodesToReach(probe, at, n)));
        at = n;
    }
}

TEST(MovieFile, EveryPixelLayoutGetsTheColours)
{
    auto file = OpenAvi();
    ASSERT_TRUE(file);
    struct Layout
    {
        const char* name;
        PixelFormat format;
        int tolerance; // the source is lossy; 5- and 6-bit channels also lose their low bits
    } layouts[] = {
        {"565", kFormat565, 14},    {"555", kFormat555, 14},      {"BGR24", kFormatBgr24, 6},
        {"RGB24", kFormatRgb24, 6}, {"BGRX32", kFormatBgrx32, 6}, {"RGBX32", kFormatRgbx32, 6},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        Plane plane(160, 120, l.format);
        ASSERT_TRUE(file->DecodeFrame(20, plane.target));
        const Rgb left = ReadPixel(plane.target, 40, 60);
        EXPECT_NEAR(left.r, kLeftR, l.tolerance);
        EXPECT_NEAR(left.g, kLeftG, l.tolerance);
        EXPECT_NEAR(left.b, kLeftB, l.tolerance);
        const Rgb right = ReadPixel(plane.target, 120, 60);
        for (int c : {right.r, right.g, right.b})
            EXPECT_NEAR(c, 20 * kGreyStep, l.tolerance);
        const int bpp = BytesPerPixel(l.format);
        bool spareUntouched = true, padBitsClear = true;
        for (int y = 0; y < 120; ++y) {
            const BYTE* row = plane.target.pixels + y * plane.target.pitch;
            // Bytes past 160 x bpp are the row's 8 spare bytes, which Plane fills with 0xAB;
            // decoding must leave them untouched.
            for (int i = 160 * bpp; i < plane.target.pitch; ++i)
                spareUntouched &= row[i] == 0xAB;
            for (int x = 0; x < 160; ++x) {
                // The fourth byte of a 32-bit pixel and the top bit of a 555 pixel are padding and
                // must be zero.
                if (bpp == 4) padBitsClear &= row[4 * x + 3] == 0;
                if (l.format == kFormat555) padBitsClear &= (row[2 * x + 1] & 0x80) == 0;
            }
        }
        EXPECT_TRUE(spareUntouched);
        EXPECT_TRUE(padBitsClear);
    }
}

TEST(MovieFile, TargetsAndSamplesOutsideTheStreamAreRefused)
{
    auto file = OpenAvi();
    ASSERT_TRUE(file);
    Plane good(160, 120, kFormat565);
    Plane wide(161, 120, kFormat565);
    Plane palette(160, 120, kFormatPalette8);
    // Sample 45 is one past the last of 15 fps x 3 s, and -1 is before the first. A 161-wide
    // target does not match the 160 x 120 stream, a palette layout is refused, and a pitch of 100
    // is below 160 x 2 bytes.
    EXPECT_FALSE(file->DecodeFrame(45, good.target));
    EXPECT_FALSE(file->DecodeFrame(-1, good.target));
    EXPECT_FALSE(file->DecodeFrame(0, wide.target));
    EXPECT_FALSE(file->DecodeFrame(0, palette.target));
    good.target.pitch = 100; // less than a row
    EXPECT_FALSE(file->DecodeFrame(0, good.target));
}

TEST(MovieFile, SoundMatchesFfmpegFromAnyFrame)
{
    auto file = OpenAvi();
    ASSERT_TRUE(file);
    const WaveFormat& f = file->AudioFormat();
    EXPECT_EQ(f.formatTag, kFormatPcm);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samplesPerSec, 22050u);
    EXPECT_EQ(f.bitsPerSample, 16);
    const std::vector<BYTE> reference = audiotest::ReadFile(GetFixtures().aviPcm);
    // 3 s at 22050 Hz is 66150 mono samples of 2 bytes each.
    ASSERT_EQ(reference.size(), 66150u * 2);
    EXPECT_EQ(file->AudioLength(), 66150);
    std::vector<BYTE> got(2000);
    for (std::int64_t first :
         {std::int64_t{11025}, std::int64_t{12025}, std::int64_t{0}, std::int64_t{65150}}) {
        SCOPED_TRACE(first);
        // first is a sample index and the count is in bytes, so the reference is compared from
        // byte first x 2 over 1000 samples.
        const DWORD n = file->ReadAudio(first, got.data(), 2000);
        ASSERT_EQ(n, 2000u);
        EXPECT_EQ(std::memcmp(got.data(), reference.data() + first * 2, n), 0);
    }
    // From sample 66000 only 150 samples (300 bytes) remain, so the read stops short.
    EXPECT_EQ(file->ReadAudio(66000, got.data(), 2000), 300u);
}

TEST(MovieFile, UnreadableFilesDoNotOpen)
{
    const std::string text = audiotest::WorkDir() + "/not-a-movie.avi";
    {
        std::ofstream out(text);
        out << "RIFF but not really a movie\n";
    }
    const std::string empty = audiotest::WorkDir() + "/empty.avi";
    {
        std::ofstream out(empty);
    }
    // A missing file, text behind a RIFF-like start and an empty file must each fail and give a
    // non-empty error.
    for (const std::string& path : {audiotest::WorkDir() + "/missing.avi", text, empty}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(MovieFile::Open(path, &error));
        EXPECT_FALSE(error.empty());
    }
}

// An MPEG program stream has no index of key frames: jumps back, to the start
// and far ahead must still show the asked picture.
TEST(MovieFile, ProgramStreamJumpsShowTheAskedPicture)
{
    std::string error;
    auto file = MovieFile::Open(GetFixtures().mpeg, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->VideoInfo().rate, 25u);
    EXPECT_EQ(file->VideoInfo().scale, 1u);
    Plane plane(320, 240, kFormatRgb24);
    // The order covers a jump back (30 to 2), a jump to the start, a far jump ahead (0 to 45) and
    // the last picture, 49, of 2 s at 25 fps.
    for (LONG n : {30, 2, 0, 45, 13, 14, 49}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(file->DecodeFrame(n, plane.target));
        EXPECT_EQ(PictureNumber(plane.target), n);
    }
}
