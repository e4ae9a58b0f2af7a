#pragma once

// Shared by the sound tests: a quiet, deterministic sound output (the shared
// mixer moves only when a test renders it), the error log captured line by
// line, a clock that moves on every reading, WAVE images built byte by byte,
// and sound fixtures made once per run with sox and ffmpeg (independent tools)
// together with ffmpeg's own decoding of each.
#include "log/CErrorLog.h"
#include "audio/AudioTestUtil.h"
#include "file/FilePath.h"
#include "platform/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/audio/SoundDevice.h"
#include "sound/CDirectSound.h"
#include "sound/CPCMReaderFactory.h"
#include "fakes/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace soundtest {

using audiotest::ReadFile;
using audiotest::RunTool;

// A folder of the build tree for this binary's generated files.
inline std::string WorkDir()
{
    const std::string dir = BuildPath("sound-fixtures");
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string Kit(const std::string& systemPath)
{
    return platform::SystemToKitPath(systemPath);
}

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sound output in manual mode, no injected faults, no plug-ins, the
// decoders in their usual order; restored afterwards.
class SoundTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_savedMode = platform::GetOutputMode();
        platform::SetOutputMode(platform::OutputMode::Manual);
        platform::SharedMixer().SetFaults({});
        ClearPlugins();
        CPCMReaderFactory::s_decoderOrder = 0;
    }
    void TearDown() override
    {
        platform::SharedMixer().SetFaults({});
        ClearPlugins();
        CPCMReaderFactory::s_decoderOrder = 0;
        platform::SetOutputMode(m_savedMode);
        EXPECT_EQ(CDirectSound::GetUserCount(), 0) << "a sound outlived its test";
    }
    static void ClearPlugins()
    {
        CPCMReaderFactory::s_lock.Enter();
        CPCMReaderFactory::s_plugins.clear();
        CPCMReaderFactory::s_lock.Leave();
    }
    // Renders the shared mixer and returns the interleaved stereo output.
    static std::vector<std::int16_t> Render(std::size_t frames)
    {
        std::vector<std::int16_t> out(frames * 2);
        platform::SharedMixer().Render(out.data(), frames);
        return out;
    }

  private:
    platform::OutputMode m_savedMode = platform::OutputMode::Device;
};

// A test clock that moves `step` ms every time it is read, and lets the test
// watch each reading.
class SteppingClock : public platform::ClockSource
{
  public:
    explicit SteppingClock(DWORD step) : m_step(step) { platform::SetClockSource(this); }
    ~SteppingClock() override { platform::SetClockSource(nullptr); }
    DWORD NowMs() override
    {
        const DWORD now = m_now;
        m_now += m_step;
        if (m_onRead) m_onRead(now);
        return now;
    }
    void SleepMs(DWORD ms) override { m_now += ms; }
    std::function<void(DWORD)> m_onRead;

  private:
    DWORD m_now = 1000;
    DWORD m_step;
};

inline void Put16(std::vector<BYTE>& v, DWORD value)
{
    v.push_back(static_cast<BYTE>(value));
    v.push_back(static_cast<BYTE>(value >> 8));
}
inline void Put32(std::vector<BYTE>& v, DWORD value)
{
    for (int k = 0; k < 4; ++k)
        v.push_back(static_cast<BYTE>(value >> (8 * k)));
}

// A RIFF chunk: id, size field (the body's size unless given), body, pad byte.
struct Chunk
{
    std::string id;
    std::vector<BYTE> body;
    long long sizeField = -1;
};

inline std::vector<BYTE> Riff(const std::vector<Chunk>& chunks, long long riffSize = -1,
                              const char* form = "WAVE")
{
    std::vector<BYTE> inner(form, form + 4);
    for (const Chunk& c : chunks) {
        inner.insert(inner.end(), c.id.begin(), c.id.end());
        Put32(inner, c.sizeField >= 0 ? static_cast<DWORD>(c.sizeField) : static_cast<DWORD>(c.body.size()));
        inner.insert(inner.end(), c.body.begin(), c.body.end());
        if (c.body.size() & 1) inner.push_back(0);
    }
    std::vector<BYTE> file = {'R', 'I', 'F', 'F'};
    Put32(file, riffSize >= 0 ? static_cast<DWORD>(riffSize) : static_cast<DWORD>(inner.size()));
    file.insert(file.end(), inner.begin(), inner.end());
    return file;
}

// A plain 16-byte PCM "fmt " body.
inline std::vector<BYTE> PcmFmt(WORD channels, DWORD rate, WORD bits)
{
    std::vector<BYTE> f;
    const WORD align = static_cast<WORD>(channels * bits / 8);
    Put16(f, 1);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * align);
    Put16(f, align);
    Put16(f, bits);
    return f;
}

inline std::vector<BYTE> PcmWave(WORD channels, DWORD rate, WORD bits, const std::vector<BYTE>& data)
{
    return Riff({{"fmt ", PcmFmt(channels, rate, bits)}, {"data", data}});
}

// Bytes 0, 1, 2... (mod 251), an easily recognised sample pattern.
inline std::vector<BYTE> Pattern(std::size_t n)
{
    std::vector<BYTE> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<BYTE>(i % 251);
    return v;
}

struct Fixture
{
    std::string file;      // system path of the encoded file
    std::string reference; // raw samples: ffmpeg's decoding (16-bit), or sox's reading of a PCM file
};

// name -> fixture, made on first use.
inline const std::map<std::string, Fixture>& Fixtures()
{
    static std::map<std::string, Fixture> fixtures;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string dir = WorkDir();
        const std::string src = dir + "/src22.wav";
        const std::string src44 = dir + "/src44.wav";
        // Two seconds of a different tone on each side.
        RunTool("sox -n -r 22050 -c 2 -b 16 '" + src + "' synth 2 sine 440 sine 660 gain -3");
        RunTool("sox -n -r 44100 -c 2 -b 16 '" + src44 + "' synth 2 sine 440 sine 660 gain -3");
        const struct
        {
            const char* name;
            std::string command; // the output file is appended
        } makes[] = {
            {"pcm16.wav", "sox '" + src + "'"},
            {"pcm8.wav", "sox '" + src + "' -e unsigned -b 8"},
            {"ima.wav", "ffmpeg -y -i '" + src + "' -c:a adpcm_ima_wav"},
            {"ms.wav", "ffmpeg -y -i '" + src + "' -c:a adpcm_ms"},
            {"ima_mono.wav", "ffmpeg -y -i '" + src + "' -ac 1 -c:a adpcm_ima_wav"},
            {"ms_mono.wav", "ffmpeg -y -i '" + src + "' -ac 1 -c:a adpcm_ms"},
            {"mp3_44k.mp3",
             "ffmpeg -y -i '" + src44 + "' -c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0"},
            {"mp3_22k.mp3",
             "ffmpeg -y -i '" + src + "' -c:a libmp3lame -b:a 64k -write_xing 0 -id3v2_version 0"},
            {"mp3_11k.mp3",
             "ffmpeg -y -i '" + src + "' -ar 11025 -c:a libmp3lame -b:a 32k -write_xing 0 -id3v2_version 0"},
            {"mp3_tagged.mp3", "ffmpeg -y -i '" + src44 + "' -c:a libmp3lame -b:a 128k -id3v2_version 3"},
        };
        for (const auto& m : makes) {
            Fixture f;
            f.file = dir + "/" + m.name;
            f.reference = f.file + ".raw";
            // PCM files: their samples as sox reads them, in their own encoding.
            const bool pcm = std::string(m.name).rfind("pcm", 0) == 0;
            const bool made =
                RunTool(m.command + " '" + f.file + "'") &&
                RunTool(pcm ? "sox '" + f.file + "' -t raw '" + f.reference + "'"
                            : "ffmpeg -y -i '" + f.file + "' -f s16le -c:a pcm_s16le '" + f.reference + "'");
            EXPECT_TRUE(made) << m.name << ": " << m.command;
            fixtures[m.name] = f;
        }
    });
    return fixtures;
}

inline const Fixture& GetFixture(const std::string& name)
{
    return Fixtures().at(name);
}

// The sound output in device mode under SDL's disk driver while the object
// lives: the mixed output goes to the capture file (raw 16-bit stereo at
// 44,100 Hz); the driver settings and the output mode are put back after.
class DiskAudioCapture
{
  public:
    explicit DiskAudioCapture(const std::string& capture)
        : m_savedMode(platform::GetOutputMode()), m_bHadDriver(std::getenv("SDL_AUDIODRIVER") != nullptr)
    {
        if (m_bHadDriver) m_strDriver = std::getenv("SDL_AUDIODRIVER");
        std::filesystem::remove(capture);
        platform::SetOutputMode(platform::OutputMode::Device);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    }
    ~DiskAudioCapture()
    {
        if (m_bHadDriver)
            setenv("SDL_AUDIODRIVER", m_strDriver.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        platform::SetOutputMode(m_savedMode);
    }
    DiskAudioCapture(const DiskAudioCapture&) = delete;
    DiskAudioCapture& operator=(const DiskAudioCapture&) = delete;

  private:
    platform::OutputMode m_savedMode;
    bool m_bHadDriver;
    std::string m_strDriver;
};

// sox's RMS amplitude of one channel of a stretch of 44.1 kHz stereo frames
// (as the output captures them); -1 when the stretch lies outside the
// capture or sox fails. The name tells the stretch's files apart.
inline double SoxRms(const std::vector<std::int16_t>& capture, std::size_t from, std::size_t frames,
                     int channel, const std::string& name)
{
    if (2 * (from + frames) > capture.size()) return -1;
    const std::string cut = WorkDir() + "/sox/" + name + ".raw";
    const std::string stats = WorkDir() + "/sox/" + name + ".txt";
    WriteBytes(cut, std::vector<BYTE>(reinterpret_cast<const BYTE*>(capture.data() + 2 * from),
                                      reinterpret_cast<const BYTE*>(capture.data() + 2 * (from + frames))));
    const std::string command = "sox -t raw -r 44100 -e signed -b 16 -c 2 '" + cut + "' -n remix " +
                                std::to_string(channel + 1) + " stat 2> '" + stats + "'";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(stats);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("RMS     amplitude:", 0) == 0) return std::stod(line.substr(18));
    return -1;
}

} // namespace soundtest
