#include "SoundTestSupport.h"
#include "sound/ztACMtoPCM.h"
#include "sound/ztDirectShowAudio.h"

#include <gtest/gtest.h>

#include <memory>

using namespace soundtest;
using zeltLib::IztPCMstream;
using zeltLib::ztACMtoPCM;
using zeltLib::ztDirectShowAudio;

namespace {

struct Released
{
    void operator()(IztPCMstream* r) const { r->Release(); }
};
using Reader = std::unique_ptr<IztPCMstream, Released>;

Reader OpenAcm(const std::string& fixture)
{
    Reader r(new ztACMtoPCM());
    EXPECT_TRUE(r->Open(Kit(GetFixture(fixture).file).c_str())) << fixture;
    return r;
}

Reader OpenMedia(const std::string& fixture)
{
    Reader r(ztDirectShowAudio::Create());
    EXPECT_TRUE(r && r->Open(Kit(GetFixture(fixture).file).c_str())) << fixture;
    return r;
}

// Reads `total` bytes in requests of `chunk` bytes (a reader may answer fewer
// than asked; a 0 ends the reading).
std::vector<BYTE> ReadIn(IztPCMstream& r, std::size_t total, DWORD chunk)
{
    std::vector<BYTE> out, piece(chunk);
    while (out.size() < total) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(chunk, total - out.size()));
        const DWORD got = r.Read(piece.data(), want);
        EXPECT_LE(got, want);
        if (got == 0) break;
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    return out;
}

std::size_t MaxDifference(const std::vector<BYTE>& a, std::size_t aFrom, const std::vector<BYTE>& b,
                          std::size_t bFrom, std::size_t bytes)
{
    std::size_t worst = 0;
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        std::int16_t x, y;
        std::memcpy(&x, &a[aFrom + i], 2);
        std::memcpy(&y, &b[bFrom + i], 2);
        worst = std::max<std::size_t>(worst, std::abs(x - y));
    }
    return worst;
}

} // namespace

// ADPCM WAVE files through the converting reader: exactly ffmpeg's decoding,
// whatever the size of the requests (smaller or larger than one block).
TEST(Decoders, AdpcmIsSampleExact)
{
    for (const char* fixture : {"ima.wav", "ms.wav", "ima_mono.wav", "ms_mono.wav"}) {
        SCOPED_TRACE(fixture);
        const auto reference = ReadFile(GetFixture(fixture).reference);
        Reader probe = OpenAcm(fixture);
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->GetDataSize(), reference.size());
        EXPECT_EQ(probe->GetFormat()->bitsPerSample, 16);
        EXPECT_EQ(probe->GetFormat()->samplesPerSec, 22050u);
        EXPECT_NEAR(probe->GetLength(), 2000, 50);
        for (DWORD chunk : {1u, 7u, 4095u, 65536u, static_cast<DWORD>(reference.size())}) {
            SCOPED_TRACE(chunk);
            Reader r = OpenAcm(fixture);
            r->SetLoop(false);
            const auto out = ReadIn(*r, reference.size(), chunk);
            ASSERT_EQ(out.size(), reference.size());
            EXPECT_TRUE(out == reference);
        }
    }
}

// Past the end a non-looping converting reader delivers whole requests of
// silence; a looping one continues from the beginning without a gap.
TEST(Decoders, AdpcmEndOfData)
{
    const auto reference = ReadFile(GetFixture("ima.wav").reference);
    {
        Reader r = OpenAcm("ima.wav");
        r->SetLoop(false);
        std::vector<BYTE> all(reference.size());
        ASSERT_EQ(r->Read(all.data(), static_cast<DWORD>(all.size())), all.size());
        for (DWORD chunk : {3u, 5000u}) {
            std::vector<BYTE> tail(chunk, 0x55);
            EXPECT_EQ(r->Read(tail.data(), chunk), chunk);
            EXPECT_TRUE(std::all_of(tail.begin(), tail.end(), [](BYTE b) { return b == 0; }));
        }
    }
    for (DWORD chunk : {7u, 4095u, static_cast<DWORD>(reference.size() / 3)}) {
        SCOPED_TRACE(chunk);
        Reader r = OpenAcm("ima.wav");
        const auto out = ReadIn(*r, 2 * reference.size() + 1000, chunk);
        ASSERT_EQ(out.size(), 2 * reference.size() + 1000);
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin()));
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin() + reference.size()));
        EXPECT_TRUE(std::equal(out.end() - 1000, out.end(), reference.begin()));
    }
}

// A data chunk that ends in part of a block: the part is never decoded, a
// non-looping reader gives silence after the whole blocks and a looping one
// starts again right after them.
TEST(Decoders, AdpcmPartialLastBlock)
{
    const auto reference = ReadFile(GetFixture("ima.wav").reference);
    std::vector<BYTE> fmt, data;
    ASSERT_TRUE(audiotest::SplitWave(ReadFile(GetFixture("ima.wav").file), &fmt, &data));
    data.insert(data.end(), 100, 0x77);
    const std::string path = WorkDir() + "/ima-partial.wav";
    WriteBytes(path, Riff({{"fmt ", fmt}, {"data", data}}));
    for (DWORD chunk : {7u, 4095u}) {
        SCOPED_TRACE(chunk);
        Reader loop(new ztACMtoPCM());
        ASSERT_TRUE(loop->Open(Kit(path).c_str()));
        EXPECT_EQ(loop->GetDataSize(), reference.size());
        const auto out = ReadIn(*loop, 2 * reference.size(), chunk);
        ASSERT_EQ(out.size(), 2 * reference.size());
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin()));
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin() + reference.size()));

        Reader once(new ztACMtoPCM());
        ASSERT_TRUE(once->Open(Kit(path).c_str()));
        once->SetLoop(false);
        const auto tail = ReadIn(*once, reference.size() + 5000, chunk);
        ASSERT_EQ(tail.size(), reference.size() + 5000);
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), tail.begin()));
        EXPECT_TRUE(std::all_of(tail.begin() + reference.size(), tail.end(), [](BYTE b) { return b == 0; }));
    }
}

// MP3 files through the converting reader: the data begins after the first
// frame's header, so the decoding starts at the second frame (whose bit
// reservoir lies in the first). From the fourth frame on, the samples are
// ffmpeg's within a small tolerance.
TEST(Decoders, Mp3ThroughTheConverter)
{
    const struct
    {
        const char* fixture;
        std::size_t frameBytes; // PCM bytes of one frame
    } cases[] = {{"mp3_44k.mp3", 1152 * 4}, {"mp3_22k.mp3", 576 * 4}, {"mp3_11k.mp3", 576 * 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto reference = ReadFile(GetFixture(c.fixture).reference);
        Reader whole = OpenAcm(c.fixture);
        ASSERT_TRUE(whole);
        whole->SetLoop(false);
        // The size estimate from the byte rate is within a few frames.
        EXPECT_NEAR(static_cast<double>(whole->GetDataSize()), static_cast<double>(reference.size()),
                    4.0 * c.frameBytes);
        const std::size_t total = reference.size() - c.frameBytes;
        const auto expected = ReadIn(*whole, total, static_cast<DWORD>(total));
        ASSERT_EQ(expected.size(), total);
        EXPECT_LE(
            MaxDifference(expected, 3 * c.frameBytes, reference, 4 * c.frameBytes, total - 3 * c.frameBytes),
            1u);
        for (DWORD chunk : {1u, 7u, 4095u, static_cast<DWORD>(c.frameBytes)}) {
            SCOPED_TRACE(chunk);
            Reader r = OpenAcm(c.fixture);
            r->SetLoop(false);
            const auto out = ReadIn(*r, total, chunk);
            EXPECT_TRUE(out == expected);
        }
    }
}

// The media decoder reads files on disk: ADPCM exactly as ffmpeg decodes it,
// MP3 from its first frame within a small tolerance, in any request size.
TEST(Decoders, MediaDecoderMatchesTheReference)
{
    for (const char* fixture : {"ima.wav", "ms_mono.wav", "mp3_44k.mp3", "mp3_11k.mp3"}) {
        SCOPED_TRACE(fixture);
        const auto reference = ReadFile(GetFixture(fixture).reference);
        const bool mp3 = std::string(fixture).find("mp3") != std::string::npos;
        for (DWORD chunk : {1u, 7u, 4095u, 1u << 20}) {
            SCOPED_TRACE(chunk);
            Reader r = OpenMedia(fixture);
            ASSERT_TRUE(r);
            r->SetLoop(false);
            EXPECT_EQ(r->GetCurrentPos(), -1);
            const auto out = ReadIn(*r, reference.size() + 100000, chunk);
            ASSERT_EQ(out.size(), reference.size());
            if (mp3) {
                EXPECT_LE(MaxDifference(out, 0, reference, 0, out.size()), 1u);
            } else {
                EXPECT_TRUE(out == reference);
            }
            BYTE b[4];
            EXPECT_EQ(r->Read(b, 4), 0u);
            const int referenceMs = static_cast<int>(reference.size() / r->GetFormat()->blockAlign * 1000 /
                                                     r->GetFormat()->samplesPerSec);
            EXPECT_EQ(r->GetCurrentPos(), referenceMs);
        }
        Reader r = OpenMedia(fixture);
        const int referenceMs = static_cast<int>(reference.size() / r->GetFormat()->blockAlign * 1000 /
                                                 r->GetFormat()->samplesPerSec);
        EXPECT_NEAR(r->GetLength(), referenceMs, 4 * 1152 * 1000 / r->GetFormat()->samplesPerSec);
        EXPECT_NEAR(static_cast<double>(r->GetDataSize()), static_cast<double>(reference.size()),
                    4.0 * 1152 * 4);
    }
}

// A looping media reader at the end of the stream starts again from the
// beginning; a stream with no samples at all stays empty instead of
// retrying for ever.
TEST(Decoders, MediaDecoderLoops)
{
    const auto reference = ReadFile(GetFixture("ima.wav").reference);
    Reader r = OpenMedia("ima.wav");
    auto first = ReadIn(*r, reference.size(), 4096);
    ASSERT_EQ(first.size(), reference.size());
    std::vector<BYTE> again(4096);
    ASSERT_EQ(r->Read(again.data(), 4096), 4096u);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), reference.begin()));

    const std::string empty = WorkDir() + "/empty.wav";
    WriteBytes(empty, PcmWave(1, 22050, 16, {}));
    Reader none(ztDirectShowAudio::Create());
    ASSERT_TRUE(none->Open(Kit(empty).c_str()));
    EXPECT_EQ(none->Read(again.data(), 4096), 0u);
    EXPECT_EQ(none->Read(again.data(), 4096), 0u);
}

TEST(Decoders, MediaDecoderPositions)
{
    const auto reference = ReadFile(GetFixture("ima.wav").reference);
    Reader r = OpenMedia("ima.wav");
    const DWORD second = r->SecondsToBytes(1);
    EXPECT_EQ(second, 22050u * 4);
    EXPECT_EQ(r->MsToBytes(1500), second);
    EXPECT_EQ(r->BytesToMs(second / 2), 500u);
    ASSERT_TRUE(r->SetCurrentPos(second));
    std::vector<BYTE> piece(4000);
    ASSERT_EQ(r->Read(piece.data(), 4000), 4000u);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), reference.begin() + second));
    EXPECT_EQ(r->GetCurrentPos(), static_cast<int>((second + 4000) / 4 * 1000 / 22050));
}

TEST(Decoders, MediaDecoderMissingFileIsLogged)
{
    const std::string name = Kit(WorkDir() + "/no-such-file.mp3");
    LogCapture log("media-missing");
    Reader r(ztDirectShowAudio::Create());
    EXPECT_FALSE(r->Open(name.c_str()));
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], name + ":File OpenError.");
    EXPECT_EQ(lines[1], "zeltPcmDirectShow(241) : 80004005");
    EXPECT_EQ(r->GetFormat(), nullptr);
    EXPECT_EQ(r->GetDataSize(), 0u);
}

// The converting reader takes only compressed data it can decode.
TEST(Decoders, ConverterDeclines)
{
    auto wave = [](WORD tag, WORD align, WORD bits) {
        std::vector<BYTE> f;
        Put16(f, tag);
        Put16(f, 1);
        Put32(f, 22050);
        Put32(f, 11100);
        Put16(f, align);
        Put16(f, bits);
        Put16(f, 0);
        return Riff({{"fmt ", f}, {"data", Pattern(2048)}});
    };
    const struct Case
    {
        const char* what;
        std::vector<BYTE> file;
        std::string log;
    } cases[] = {
        {"PCM", PcmWave(1, 22050, 16, Pattern(100)), ""},
        {"unknown tag", wave(0x1234, 256, 4), "ztACMtoPCM::open acmFormatSuggest. No such ACM? 1234"},
        {"IMA with a broken block", wave(0x11, 3, 4), "ztACMtoPCM::open acmStreamOpen. No such ACM? 11"},
        {"not a sound file", std::vector<BYTE>(300, 'x'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WorkDir() + "/declines.wav";
        WriteBytes(path, c.file);
        LogCapture log("converter-declines");
        Reader r(new ztACMtoPCM());
        EXPECT_FALSE(r->Open(Kit(path).c_str()));
        const auto lines = log.Lines();
        if (c.log.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_EQ(log.Last(), c.log);
        }
        EXPECT_EQ(r->GetFormat(), nullptr);
        BYTE b[8];
        EXPECT_EQ(r->Read(b, 8), 0u);
    }
}

// Sizes of the converting reader round to whole source blocks; positions come
// from the compressed position and the file's byte rate.
TEST(Decoders, ConverterSizesAndPositions)
{
    const auto reference = ReadFile(GetFixture("ima.wav").reference);
    Reader r = OpenAcm("ima.wav");
    std::vector<BYTE> fmt, data;
    ASSERT_TRUE(audiotest::SplitWave(ReadFile(GetFixture("ima.wav").file), &fmt, &data));
    const WORD blockAlign = static_cast<WORD>(fmt[12] | (fmt[13] << 8));
    const WORD samplesPerBlock = static_cast<WORD>(fmt[18] | (fmt[19] << 8));
    const DWORD blockPcm = samplesPerBlock * 4;
    const DWORD avg = fmt[8] | (fmt[9] << 8) | (fmt[10] << 16) | (fmt[11] << 24);
    // One second of PCM, rounded down to whole blocks.
    EXPECT_EQ(r->SecondsToBytes(1), 22050 * 4 / blockPcm * blockPcm);
    ASSERT_TRUE(r->SetCurrentPos(3 * blockPcm + 10));
    EXPECT_EQ(r->GetCurrentPos(), static_cast<int>(3 * blockAlign * 1000 / avg));
    std::vector<BYTE> out(blockPcm);
    ASSERT_EQ(r->Read(out.data(), blockPcm), blockPcm);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), reference.begin() + 3 * blockPcm));
    // A seek drops what was decoded for the old position.
    ASSERT_EQ(r->Read(out.data(), 5), 5u);
    ASSERT_TRUE(r->SetCurrentPos(0));
    ASSERT_EQ(r->Read(out.data(), 100), 100u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 100, reference.begin()));
}
