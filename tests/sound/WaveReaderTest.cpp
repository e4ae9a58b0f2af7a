/*
 * Tests the WAVE readers: ztMmioFile walks a file's RIFF chunks and gives its format, data size,
 * positions and bytes, while CztRawWave opens PCM data only, also from an archive, and adds
 * looping and conversions between bytes and milliseconds. Each test writes a file into the work
 * directory with Place or uses a sox-made fixture, opens it by the path Kit gives, and compares
 * what the reader returns with the bytes written, the captured log lines or the fixture's
 * reference samples. GetFormat, Read and Seek give data only after a successful Open; after a
 * failed Open or a Close they give null, 0 or -1.
 */
#include "SoundTestSupport.h"
#include "sound/CztRawWave.h"
#include "sound/ztMmioFile.h"
#include "tools/PackWriter.h"

#include <gtest/gtest.h>

using namespace soundtest;
using zeltLib::CztRawWave;
using zeltLib::ztMmioFile;

namespace {

// Writes the bytes to wave/name under the work directory and returns the path in the form Kit
// gives, which is what the readers are opened with.
std::string Place(const std::string& name, const std::vector<BYTE>& bytes)
{
    const std::string path = WorkDir() + "/wave/" + name;
    WriteBytes(path, bytes);
    return Kit(path);
}

// Reads up to chunk bytes at a time until a Read returns 0 and appends only the bytes each call
// got, so a short last read adds no stale bytes: 400 bytes in chunks of 7 are 57 full reads and
// one read of 1.
std::vector<BYTE> ReadAll(zeltLib::IztWaveFileReader& r, DWORD chunk)
{
    std::vector<BYTE> out, piece(chunk);
    for (;;) {
        const DWORD got = r.Read(piece.data(), chunk);
        if (got == 0) break;
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
    return out;
}

// Log lines compared whole: kFmtLine when no usable fmt chunk is found, kDataLine when the data
// chunk cannot be reached.
const std::string kFmtLine = "CSound::LoadWaveFile : fmtチャンクが指定できない";
const std::string kDataLine = "CSound::LoadWaveFile : データチャンクに行けない";
// After "ztMmioFile::open " and the file's name: the data chunk of 400 bytes
// that says it holds 1000000.
const std::string kCutDataLine = "のデータチャンクが途中で切れている(400 / 1000000 バイト)";

} // namespace

// Untrusted files: every chunk size is checked against the file, the sample
// data ends where the data chunk ends, and a damaged file is declined with its
// log line (or silently, when it is no WAVE file at all).
TEST(WaveReader, ChunksAreCheckedAgainstTheFile)
{
    const auto data = Pattern(400);
    const auto fmt = PcmFmt(2, 22050, 16);
    // Builds a mono 8000 Hz 8-bit format body, stores the declared extra size with Put16 and
    // appends extraBytes bytes; both cases below expect 2 extra bytes kept, even when the declared
    // size is 100.
    auto withExtraSize = [&](WORD extraSize, std::size_t extraBytes) {
        std::vector<BYTE> f = PcmFmt(1, 8000, 8);
        f[0] = 0x11; // a compressed tag keeps its extra bytes
        Put16(f, extraSize);
        for (std::size_t i = 0; i < extraBytes; ++i)
            f.push_back(static_cast<BYTE>(0xA0 + i));
        return f;
    };
    // Returns a copy cut to n bytes; cut(fmt, 14) gives a format body shorter than the 16 bytes a
    // PCM format takes.
    auto cut = [](std::vector<BYTE> v, std::size_t n) {
        v.resize(n);
        return v;
    };
    // One row per file: whether Open succeeds, the one log line expected, and for files that open
    // the data size and extra bytes; a data chunk claiming 1000000 bytes still opens with the 400
    // present, and a RIFF size of 30 ends the form before the data chunk.
    const struct Case
    {
        const char* what;
        std::vector<BYTE> file;
        bool opens;
        std::string log;   // the line logged, empty for none
        DWORD dataSize;    // when it opens
        std::size_t extra; // extra format bytes kept
    } cases[] = {
        {"plain", PcmWave(2, 22050, 16, data), true, "", 400, 0},
        {"no RIFF", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64}, false, "", 0, 0},
        {"other form", Riff({{"fmt ", fmt}, {"data", data}}, -1, "AVI "), false, "", 0, 0},
        {"empty", {}, false, "", 0, 0},
        {"no fmt", Riff({{"data", data}}), false, kFmtLine, 0, 0},
        {"fmt past the end", Riff({{"fmt ", fmt, 5000}}), false, kFmtLine, 0, 0},
        {"fmt too short", Riff({{"fmt ", cut(fmt, 14)}, {"data", data}}), false, kFmtLine, 0, 0},
        {"no data", Riff({{"fmt ", fmt}, {"LIST", Pattern(10)}}), false, kDataLine, 0, 0},
        {"data before fmt", Riff({{"data", data}, {"fmt ", fmt}}), false, kDataLine, 0, 0},
        {"data past the end", Riff({{"fmt ", fmt}, {"data", data, 1000000}}), true, kCutDataLine, 400, 0},
        {"RIFF size past the end", Riff({{"fmt ", fmt}, {"data", data}}, 0x7FFFFFF0), true, "", 400, 0},
        {"RIFF size too small", Riff({{"fmt ", fmt}, {"data", data}}, 30), false, kDataLine, 0, 0},
        {"odd chunk before fmt", Riff({{"junk", Pattern(3)}, {"fmt ", fmt}, {"data", data}}), true, "", 400,
         0},
        {"trailing chunks", Riff({{"fmt ", fmt}, {"data", data}, {"LIST", Pattern(300)}}), true, "", 400, 0},
        {"extra size bounded", Riff({{"fmt ", withExtraSize(100, 2)}, {"data", data}}), true, "", 400, 2},
        {"extra size exact", Riff({{"fmt ", withExtraSize(2, 2)}, {"data", data}}), true, "", 400, 2},
    };
    // Each case gets its own file name, its own log capture and a fresh reader.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Place(std::string(c.what) + ".wav", c.file);
        LogCapture log(c.what);
        ztMmioFile reader;
        ASSERT_EQ(reader.Open(name.c_str()), c.opens);
        const auto lines = log.Lines();
        if (c.log.empty()) {
            // The streamed message runs only on failure, that is when lines is not empty, and then
            // shows the first unexpected line.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            // Only the cut-data line carries the prefix and the file's path; the other lines stand
            // alone.
            EXPECT_EQ(lines[0], c.log == kCutDataLine ? "ztMmioFile::open " + name + c.log : c.log);
        }
        // A declined file has no format, and Read returns 0 even with a real 10-byte buffer.
        if (!c.opens) {
            EXPECT_EQ(reader.GetFormat(), nullptr);
            EXPECT_EQ(reader.Read(std::vector<BYTE>(10).data(), 10), 0u);
            continue;
        }
        EXPECT_EQ(reader.GetDataSize(), c.dataSize);
        ASSERT_NE(reader.GetFormat(), nullptr);
        EXPECT_EQ(reader.GetFormat()->extra.size(), c.extra);
        // Only the data chunk's bytes, whatever follows it.
        EXPECT_EQ(ReadAll(reader, 7), data);
    }
}

TEST(WaveReader, MissingFileIsLogged)
{
    // A path under the wave folder that no test writes.
    const std::string name = Kit(WorkDir() + "/wave/missing.wav");
    LogCapture log("missing");
    ztMmioFile reader;
    EXPECT_FALSE(reader.Open(name.c_str()));
    EXPECT_EQ(log.Last(), "ztMmioFile::open " + name + "のファイル読み込み時のエラー");
    // Close reports false, as the failed Open left nothing open.
    EXPECT_FALSE(reader.Close());
}

// Positions are bytes from the first data byte; seeks stay inside the data.
TEST(WaveReader, SeeksStayInsideTheData)
{
    const auto data = Pattern(400);
    const std::string name =
        Place("seek.wav", Riff({{"fmt ", PcmFmt(1, 8000, 8)}, {"data", data}, {"LIST", Pattern(50)}}));
    ztMmioFile reader;
    ASSERT_TRUE(reader.Open(name.c_str()));
    // The offset is the 12-byte RIFF header, the 8-byte fmt header, the 16-byte format body and
    // the 8-byte data header: 44.
    const int start = reader.Rewind(); // the data's offset inside the file
    EXPECT_EQ(start, 12 + 8 + 16 + 8);
    const struct
    {
        LONG seek;
        int pos;
    } steps[] = {{100, 100}, {-30, 70}, {-1000, 0}, {399, 399}, {5, 400}, {-400, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(reader.Seek(s.seek), start + s.pos) << s.seek;
        EXPECT_EQ(reader.GetCurrentPos(), s.pos) << s.seek;
    }
    BYTE b[3];
    // From position 398 only 2 data bytes remain, so a Read of 3 returns 2 and the LIST chunk
    // after the data is never read.
    reader.Seek(398);
    EXPECT_EQ(reader.Read(b, 3), 2u);
    EXPECT_EQ(b[0], data[398]);
    EXPECT_EQ(b[1], data[399]);
    EXPECT_TRUE(reader.Close());
    // After Close, Seek and GetCurrentPos both return -1.
    EXPECT_EQ(reader.Seek(1), -1);
    EXPECT_EQ(reader.GetCurrentPos(), -1);
}

// WAVE files may come from an archive of an enclosing folder.
TEST(WaveReader, ReadsFromAnArchive)
{
    const auto data = Pattern(1000);
    const auto wave = PcmWave(1, 11025, 16, data);
    const std::string dir = WorkDir() + "/archived";
    // Clears earlier runs so the folder holds only the archive written next.
    std::filesystem::remove_all(dir);
    WriteBytes(dir + "/sound.dat",
               vmo_tools::BuildArchive(vmo_tools::ArchiveFormat::PackEx, {{"voice\\a.wav", wave, true}}));
    // The path uses the archive's base name, sound, as a folder holding voice\a.wav.
    const std::string name = Kit(dir) + "\\sound\\voice\\a.wav";
    CztRawWave reader;
    ASSERT_TRUE(reader.Open(name.c_str()));
    ASSERT_EQ(reader.GetDataSize(), 1000u);
    reader.SetLoop(false);
    std::vector<BYTE> out(1000);
    EXPECT_EQ(reader.Read(out.data(), 1000), 1000u);
    EXPECT_EQ(out, data);
}

// PCM files made by sox: the reader hands out exactly the samples sox reads.
TEST(WaveReader, RawWaveGivesThePcmSamples)
{
    // Both fixtures are 2 seconds of 22050 Hz stereo: 176400 bytes at 16 bits, 88200 at 8 bits, so
    // each length is 2000 ms.
    for (const char* fixture : {"pcm16.wav", "pcm8.wav"}) {
        SCOPED_TRACE(fixture);
        const Fixture& f = GetFixture(fixture);
        const auto reference = ReadFile(f.reference);
        CztRawWave reader;
        ASSERT_TRUE(reader.Open(Kit(f.file).c_str()));
        const platform::WaveFormat* format = reader.GetFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->samplesPerSec, 22050u);
        EXPECT_EQ(format->channels, 2);
        ASSERT_EQ(reader.GetDataSize(), reference.size());
        EXPECT_EQ(reader.GetLength(), static_cast<int>(reference.size() * 1000 / format->avgBytesPerSec));
        EXPECT_EQ(reader.GetLength(), 2000);
        reader.SetLoop(false);
        // Chunk sizes of 1, 7, 4095 and the whole data, each read from position 0, must give the
        // same bytes.
        for (DWORD chunk : {1u, 7u, 4095u, static_cast<DWORD>(reference.size())}) {
            SCOPED_TRACE(chunk);
            reader.SetCurrentPos(0);
            std::vector<BYTE> out, piece(chunk);
            // The loop ends only because looping is off; a looping reader would refill every
            // buffer.
            while (DWORD got = reader.Read(piece.data(), chunk))
                out.insert(out.end(), piece.begin(), piece.begin() + got);
            EXPECT_TRUE(out == reference);
        }
    }
}

TEST(WaveReader, RawWaveDeclinesCompressedDataQuietly)
{
    const std::string name = Kit(GetFixture("ima.wav").file);
    ztMmioFile file;
    // ztMmioFile opens the IMA ADPCM fixture, so the refusal below comes from CztRawWave and not
    // from a damaged file.
    EXPECT_TRUE(file.Open(name.c_str()));
    EXPECT_EQ(file.GetFormat()->formatTag, platform::kFormatImaAdpcm);
    LogCapture log("declines");
    CztRawWave reader;
    EXPECT_FALSE(reader.Open(name.c_str()));
    // CztRawWave declines without a log line and leaves size 0 and no format.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(reader.GetDataSize(), 0u);
    EXPECT_EQ(reader.GetFormat(), nullptr);
}

// A looping reader asked for more than remains returns a full buffer: the
// tail, then the beginning; a non-looping one stops at the end.
TEST(WaveReader, RawWaveLoops)
{
    const auto data = Pattern(400);
    const std::string name = Place("loop.wav", PcmWave(1, 8000, 16, data));
    CztRawWave reader;
    ASSERT_TRUE(reader.Open(name.c_str()));
    std::vector<BYTE> out(300);
    // The first read leaves the position at 300; the second gives the 100-byte tail and then 200
    // bytes from the start, ending at 200.
    ASSERT_EQ(reader.Read(out.data(), 300), 300u);
    ASSERT_EQ(reader.Read(out.data(), 300), 300u);
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(out[i], data[300 + i]) << i;
    for (std::size_t i = 100; i < 300; ++i)
        EXPECT_EQ(out[i], data[i - 100]) << i;
    EXPECT_TRUE(reader.SetLoop(false));
    // With looping off, the 200 bytes after position 200 remain, then 0; a null buffer also
    // returns 0.
    EXPECT_EQ(reader.Read(out.data(), 300), 200u);
    EXPECT_EQ(reader.Read(out.data(), 300), 0u);
    EXPECT_EQ(reader.Read(nullptr, 300), 0u);
}

// Sizes and times: MsToBytes counts whole seconds only; a byte rate of 0 in
// the file gives 0 instead of a division by it.
TEST(WaveReader, RawWaveArithmetic)
{
    // Stereo 44100 Hz 16-bit is 176400 bytes per second, so the 352800 bytes last 2000 ms.
    const std::string name = Place("arith.wav", PcmWave(2, 44100, 16, Pattern(176400 * 2)));
    CztRawWave reader;
    ASSERT_TRUE(reader.Open(name.c_str()));
    EXPECT_EQ(reader.SecondsToBytes(1), 176400u);
    // MsToBytes drops the part below a second: 1500 and 1999 ms give 176400 bytes and 999 ms gives
    // 0, while BytesToMs keeps milliseconds: 264600 bytes give 1500.
    EXPECT_EQ(reader.MsToBytes(1500), reader.SecondsToBytes(1));
    EXPECT_EQ(reader.MsToBytes(1999), 176400u);
    EXPECT_EQ(reader.MsToBytes(999), 0u);
    EXPECT_EQ(reader.BytesToMs(176400 + 88200), 1500u);
    EXPECT_EQ(reader.GetLength(), 2000);
    // SetCurrentPos takes bytes and GetCurrentPos answers in milliseconds: 88200 bytes are 500 ms.
    reader.SetCurrentPos(88200);
    EXPECT_EQ(reader.GetCurrentPos(), 500);

    // With the byte rate zeroed the file still opens, but length and conversions give 0 and the
    // position -1.
    auto zeroRate = PcmFmt(2, 44100, 16);
    std::fill(zeroRate.begin() + 8, zeroRate.begin() + 12, 0); // average bytes per second
    const std::string broken = Place("zero-rate.wav", Riff({{"fmt ", zeroRate}, {"data", Pattern(400)}}));
    CztRawWave zero;
    ASSERT_TRUE(zero.Open(broken.c_str()));
    EXPECT_EQ(zero.GetLength(), 0);
    EXPECT_EQ(zero.BytesToMs(400), 0u);
    EXPECT_EQ(zero.GetCurrentPos(), -1);
    EXPECT_EQ(zero.MsToBytes(5000), 0u);
}
