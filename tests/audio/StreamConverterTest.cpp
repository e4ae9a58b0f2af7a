#include "Fixtures.h"
#include "platform/audio/StreamConverter.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace audiotest;

namespace {

struct Source
{
    WaveFormat format;
    std::vector<BYTE> data;
};

// The format a reader of raw MPEG files describes (layer-3 tag, block 1).
WaveFormat MpegFormat(WORD tag, WORD channels, DWORD rate, DWORD bitrate)
{
    WaveFormat f;
    f.formatTag = tag;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.avgBytesPerSec = bitrate / 8;
    f.blockAlign = 1;
    f.bitsPerSample = 0;
    if (tag == kFormatMpeg) f.extra = {2, 0}; // head layer 2
    return f;
}

Source Load(const std::string& name)
{
    Source s;
    const Fixture& fx = GetFixture(name);
    const auto file = ReadFile(fx.file);
    if (!fx.mpeg) {
        std::vector<BYTE> fmt;
        EXPECT_TRUE(SplitWave(file, &fmt, &s.data)) << name;
        EXPECT_TRUE(ParseWaveFormat(fmt.data(), fmt.size(), &s.format)) << name;
        return s;
    }
    s.data = file;
    if (name == "mp2") s.format = MpegFormat(kFormatMpeg, 2, 44100, 128000);
    if (name == "mp3_44k" || name == "mp3_tagged") s.format = MpegFormat(kFormatMpegLayer3, 2, 44100, 128000);
    // Variable bit rate: the mean over the file's two seconds.
    if (name == "mp3_vbr")
        s.format = MpegFormat(kFormatMpegLayer3, 2, 44100, static_cast<DWORD>(file.size() * 8 / 2));
    if (name == "mp3_22k") s.format = MpegFormat(kFormatMpegLayer3, 2, 22050, 64000);
    if (name == "mp3_8k") s.format = MpegFormat(kFormatMpegLayer3, 1, 8000, 16000);
    return s;
}

std::unique_ptr<StreamConverter> OpenFor(const WaveFormat& format)
{
    WaveFormat pcm;
    EXPECT_EQ(StreamConverter::SuggestFormat(format, &pcm), AudioResult::Ok);
    std::unique_ptr<StreamConverter> c;
    EXPECT_EQ(StreamConverter::Open(format, pcm, &c), AudioResult::Ok);
    return c;
}

// Converts everything as a caller of the compression manager does: offers
// srcChunk bytes (more when they hold no whole block), asks for dstChunk bytes
// of output, and offers the unused bytes again next time.
std::vector<BYTE> Drive(StreamConverter& c, const std::vector<BYTE>& data, std::size_t srcChunk,
                        std::size_t dstChunk)
{
    std::vector<BYTE> out;
    std::vector<BYTE> buffer(dstChunk);
    std::size_t pos = 0;
    std::size_t offer = srcChunk;
    for (int guard = 0; guard < 10000000; ++guard) {
        const std::size_t n = std::min(offer, data.size() - pos);
        DWORD used = 0, produced = 0;
        EXPECT_EQ(c.Convert(data.data() + pos, static_cast<DWORD>(n), buffer.data(),
                            static_cast<DWORD>(dstChunk), &used, &produced),
                  AudioResult::Ok);
        EXPECT_LE(used, n);
        out.insert(out.end(), buffer.begin(), buffer.begin() + produced);
        pos += used;
        if (used == 0 && produced == 0) {
            if (n == data.size() - pos) break; // all that is left is no whole block
            offer += srcChunk;
        } else {
            offer = srcChunk;
        }
    }
    return out;
}

std::size_t MaxDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    const auto x = ToSamples(a), y = ToSamples(b);
    std::size_t worst = 0;
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
        worst = std::max<std::size_t>(worst, std::abs(x[i] - y[i]));
    return worst;
}

} // namespace

// Block formats decode to exactly what ffmpeg makes of the same file.
TEST(StreamConverter, BlockFormatsMatchTheReferenceDecoderExactly)
{
    for (const char* name : {"ima", "ms", "ima_mono", "ms_mono", "alaw", "mulaw", "gsm"}) {
        SCOPED_TRACE(name);
        Source s = Load(name);
        auto c = OpenFor(s.format);
        ASSERT_TRUE(c);
        const auto reference = ReadFile(GetFixture(name).reference);
        DWORD size = 0;
        ASSERT_EQ(c->SourceToPcm(static_cast<DWORD>(s.data.size()), &size), AudioResult::Ok);
        EXPECT_EQ(size, reference.size());
        std::vector<BYTE> out(size);
        DWORD used = 0, produced = 0;
        ASSERT_EQ(
            c->Convert(s.data.data(), static_cast<DWORD>(s.data.size()), out.data(), size, &used, &produced),
            AudioResult::Ok);
        EXPECT_EQ(produced, size);
        EXPECT_EQ(used, s.data.size() - s.data.size() % s.format.blockAlign);
        EXPECT_TRUE(out == reference) << "largest difference " << MaxDifference(out, reference);
    }
}

// The PCM size of one block comes from the file's own samples-per-block field
// for ADPCM, and is 320 samples for GSM 6.10.
TEST(StreamConverter, SizesAreWholeBlocks)
{
    for (const char* name : {"ima", "ms", "ms_mono", "gsm", "alaw"}) {
        SCOPED_TRACE(name);
        Source s = Load(name);
        auto c = OpenFor(s.format);
        ASSERT_TRUE(c);
        const DWORD B = s.format.blockAlign;
        DWORD perBlock = 0;
        if (s.format.formatTag == kFormatGsm610) {
            perBlock = 320;
        } else if (s.format.formatTag == kFormatALaw) {
            perBlock = 1;
        } else {
            perBlock = s.format.extra[0] | (s.format.extra[1] << 8);
        }
        const DWORD blockPcm = perBlock * s.format.channels * 2;
        struct Case
        {
            DWORD source;
            AudioResult result;
            DWORD pcm;
        } toPcm[] = {{B, AudioResult::Ok, blockPcm},
                     {3 * B + B / 2, AudioResult::Ok, 3 * blockPcm},
                     {B - 1, AudioResult::NotPossible, 0}};
        for (const Case& k : toPcm) {
            if (k.source == 0) continue; // one-byte blocks have no partial block
            DWORD pcm = 0;
            EXPECT_EQ(c->SourceToPcm(k.source, &pcm), k.result) << k.source;
            if (k.result == AudioResult::Ok) {
                EXPECT_EQ(pcm, k.pcm) << k.source;
            }
        }
        DWORD src = 0;
        EXPECT_EQ(c->PcmToSource(blockPcm * 5 + 1, &src), AudioResult::Ok);
        EXPECT_EQ(src, 5 * B);
        EXPECT_EQ(c->PcmToSource(blockPcm - 1, &src), AudioResult::NotPossible);
    }
}

// Offering the data in pieces of 1, 7 or 4095 bytes, or block by block, and
// asking for output in several sizes gives the same bytes as one call: nothing
// is lost or inserted at the seams.
TEST(StreamConverter, ChunkingDoesNotChangeTheOutput)
{
    for (const char* name : {"ima", "ms", "alaw", "gsm", "mp2", "mp3_44k", "mp3_22k", "mp3_vbr"}) {
        SCOPED_TRACE(name);
        Source s = Load(name);
        auto whole = OpenFor(s.format);
        ASSERT_TRUE(whole);
        const auto expected = Drive(*whole, s.data, s.data.size(), 8 << 20);
        ASSERT_GT(expected.size(), 30000u);
        DWORD unit = 0; // the output of one block or frame
        ASSERT_EQ(whole->SourceToPcm(s.format.blockAlign, &unit), AudioResult::Ok);
        const bool mpeg = s.format.formatTag == kFormatMpeg || s.format.formatTag == kFormatMpegLayer3;
        const std::size_t dstSizes[] = {mpeg ? 1u : unit, mpeg ? 7u : 7 * unit, mpeg ? 4095u : 3 * unit + 5};
        for (std::size_t srcChunk :
             {std::size_t{1}, std::size_t{7}, std::size_t{4095}, std::size_t{s.format.blockAlign}}) {
            for (std::size_t dstChunk : dstSizes) {
                SCOPED_TRACE(testing::Message()
                             << "source pieces " << srcChunk << ", output pieces " << dstChunk);
                auto c = OpenFor(s.format);
                const auto out = Drive(*c, s.data, srcChunk, dstChunk);
                ASSERT_EQ(out.size(), expected.size());
                ASSERT_TRUE(out == expected);
            }
        }
    }
}

// MPEG streams: close to ffmpeg's decoding of the same file (both decode with
// libavcodec; the reference also has no encoder-delay trimming here).
TEST(StreamConverter, MpegMatchesTheReferenceDecoder)
{
    for (const char* name : {"mp2", "mp3_44k", "mp3_22k", "mp3_8k", "mp3_vbr"}) {
        SCOPED_TRACE(name);
        Source s = Load(name);
        auto c = OpenFor(s.format);
        ASSERT_TRUE(c);
        const auto out = Drive(*c, s.data, 4096, 4096);
        const auto reference = ReadFile(GetFixture(name).reference);
        EXPECT_EQ(out.size(), reference.size());
        EXPECT_LE(MaxDifference(out, reference), 1u);
        // The PCM size estimate from the byte rate is within a few frames.
        DWORD estimate = 0;
        ASSERT_EQ(c->SourceToPcm(static_cast<DWORD>(s.data.size()), &estimate), AudioResult::Ok);
        EXPECT_NEAR(static_cast<double>(estimate), static_cast<double>(reference.size()),
                    name == std::string("mp3_vbr") ? reference.size() * 0.05 : 4 * 1152 * 4);
    }
}

// A layer-2 stream described with the layer-3 tag (as a reader of raw MPEG
// files describes every MPEG file) is decoded by its real layer.
TEST(StreamConverter, MpegLayerComesFromTheFrames)
{
    Source s = Load("mp2");
    s.format = MpegFormat(kFormatMpegLayer3, 2, 44100, 128000);
    auto c = OpenFor(s.format);
    const auto out = Drive(*c, s.data, 4096, 4096);
    EXPECT_LE(MaxDifference(out, ReadFile(GetFixture("mp2").reference)), 1u);
}

// The encoder's tag frame (and a leading ID3v2 tag) give no sound: the output
// is that of the same frames written without them.
TEST(StreamConverter, TagFramesAreNotDecodedAsSound)
{
    Source tagged = Load("mp3_tagged");
    Source plain = Load("mp3_44k");
    auto a = OpenFor(tagged.format);
    auto b = OpenFor(plain.format);
    const auto outTagged = Drive(*a, tagged.data, 4096, 4096);
    const auto outPlain = Drive(*b, plain.data, 4096, 4096);
    EXPECT_TRUE(outTagged == outPlain);
}

// Size estimates for MPEG keep a request whole: one source byte answers one
// frame of PCM, and the source bytes asked for any output hold enough frames.
TEST(StreamConverter, MpegSizesCoverWholeFrames)
{
    Source s = Load("mp3_44k");
    auto c = OpenFor(s.format);
    const DWORD frame = 1152 * 2 * 2;
    DWORD pcm = 0;
    ASSERT_EQ(c->SourceToPcm(1, &pcm), AudioResult::Ok);
    EXPECT_EQ(pcm, frame);
    for (DWORD want : {1u, frame - 1, frame, 10 * frame + 3, 44100u * 4}) {
        DWORD src = 0;
        ASSERT_EQ(c->PcmToSource(want, &src), AudioResult::Ok);
        auto fresh = OpenFor(s.format);
        std::vector<BYTE> out(want);
        DWORD used = 0, produced = 0;
        // From anywhere inside the stream (here: 4 bytes into the first frame).
        ASSERT_EQ(fresh->Convert(s.data.data() + 4,
                                 std::min<DWORD>(src, static_cast<DWORD>(s.data.size() - 4)), out.data(),
                                 want, &used, &produced),
                  AudioResult::Ok);
        EXPECT_EQ(produced, want) << want;
    }
}

// Untrusted format blocks: anything the decoders cannot take is refused at open.
TEST(StreamConverter, UnusableFormatsAreRefused)
{
    const WaveFormat ima = Load("ima").format;
    auto with = [](WaveFormat f, auto change) {
        change(f);
        return f;
    };
    const WaveFormat cases[] = {
        with(ima, [](WaveFormat& f) { f.formatTag = kFormatPcm; }),
        with(ima, [](WaveFormat& f) { f.formatTag = 0x1234; }),
        with(ima, [](WaveFormat& f) { f.channels = 0; }),
        with(ima, [](WaveFormat& f) { f.channels = 3; }),
        with(ima, [](WaveFormat& f) { f.samplesPerSec = 0; }),
        with(ima, [](WaveFormat& f) { f.bitsPerSample = 3; }),
        with(ima, [](WaveFormat& f) { f.blockAlign = 7; }),
        with(ima, [](WaveFormat& f) { f.blockAlign = 0; }),
        with(ima,
             [](WaveFormat& f) {
                 f.formatTag = kFormatMsAdpcm;
                 f.blockAlign = 13;
             }),
        with(ima,
             [](WaveFormat& f) {
                 f.formatTag = kFormatGsm610;
                 f.channels = 1;
                 f.blockAlign = 64;
             }),
        with(ima,
             [](WaveFormat& f) {
                 f.formatTag = kFormatALaw;
                 f.bitsPerSample = 8;
                 f.blockAlign = 1;
             }),
        MpegFormat(kFormatMpegLayer3, 2, 44000, 128000),
    };
    for (const WaveFormat& f : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tag " << f.formatTag << " ch " << f.channels << " rate " << f.samplesPerSec
                     << " block " << f.blockAlign << " bits " << f.bitsPerSample);
        WaveFormat pcm = MakePcmFormat(f.channels, f.samplesPerSec, 16);
        std::unique_ptr<StreamConverter> c;
        EXPECT_NE(StreamConverter::Open(f, pcm, &c), AudioResult::Ok);
        EXPECT_FALSE(c);
    }
    // Only the suggested output is taken.
    std::unique_ptr<StreamConverter> c;
    EXPECT_EQ(StreamConverter::Open(ima, MakePcmFormat(2, 22050, 8), &c), AudioResult::BadFormat);
    EXPECT_EQ(StreamConverter::Open(ima, MakePcmFormat(2, 44100, 16), &c), AudioResult::BadFormat);
    WaveFormat pcm;
    ASSERT_EQ(StreamConverter::SuggestFormat(ima, &pcm), AudioResult::Ok);
    EXPECT_EQ(pcm, MakePcmFormat(2, 22050, 16));
}

// A block the codec rejects (an MS-ADPCM predictor index past the table)
// becomes silence of the block's length; its neighbours decode normally.
TEST(StreamConverter, RejectedBlocksBecomeSilence)
{
    Source s = Load("ms");
    auto c = OpenFor(s.format);
    const DWORD B = s.format.blockAlign;
    DWORD blockPcm = 0;
    c->SourceToPcm(B, &blockPcm);
    std::vector<BYTE> data(s.data.begin(), s.data.begin() + 3 * B);
    data[B] = 200; // predictor of the first channel in block 1
    std::vector<BYTE> out(3 * blockPcm, 0xAA);
    DWORD used = 0, produced = 0;
    ASSERT_EQ(c->Convert(data.data(), 3 * B, out.data(), 3 * blockPcm, &used, &produced), AudioResult::Ok);
    EXPECT_EQ(produced, 3 * blockPcm);
    const auto reference = ReadFile(GetFixture("ms").reference);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + blockPcm, reference.begin()));
    for (DWORD i = blockPcm; i < 2 * blockPcm; ++i)
        ASSERT_EQ(out[i], 0) << i;
    EXPECT_TRUE(std::equal(out.begin() + 2 * blockPcm, out.end(), reference.begin() + 2 * blockPcm));
}

// Garbage instead of MPEG frames gives nothing and uses the bytes up, without
// reading outside the input.
TEST(StreamConverter, MpegGarbageIsSkipped)
{
    auto c = OpenFor(MpegFormat(kFormatMpegLayer3, 2, 44100, 128000));
    std::vector<BYTE> junk(5000);
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<BYTE>(i % 3 == 0 ? 0xFF : i * 7);
    std::vector<BYTE> out(100000);
    DWORD used = 0, produced = 0;
    ASSERT_EQ(c->Convert(junk.data(), 5000, out.data(), 100000, &used, &produced), AudioResult::Ok);
    EXPECT_EQ(produced, 0u);
    EXPECT_GE(used, 4997u);
}
