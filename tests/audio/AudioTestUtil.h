#pragma once

// Helpers of the sound tests: tone synthesis, pitch and level measurement
// written independently of the mixer, fixture making with ffmpeg and sox, and
// a small WAVE reader for the fixtures they write.
#include "support/TestPaths.h"
#include "platform/audio/AudioTypes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audiotest {

constexpr double kPi = 3.14159265358979323846;

// Frequency of a tone from the positive-going zero crossings of one channel
// (linear interpolation between samples), over the samples from `skip` on.
inline double MeasurePitch(const std::vector<std::int16_t>& interleaved, int channels, int channel,
                           double rate, std::size_t skip = 0)
{
    double first = -1, last = -1;
    int crossings = 0;
    const std::size_t frames = interleaved.size() / channels;
    for (std::size_t i = skip + 1; i < frames; ++i) {
        const double a = interleaved[(i - 1) * channels + channel];
        const double b = interleaved[i * channels + channel];
        if (a < 0 && b >= 0) {
            const double t = (i - 1) + (-a) / (b - a);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * rate / (last - first);
}

inline double Rms(const std::vector<std::int16_t>& interleaved, int channels, int channel,
                  std::size_t skip = 0)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = skip; i < interleaved.size() / channels; ++i) {
        const double v = interleaved[i * channels + channel];
        sum += v * v;
        ++n;
    }
    return n ? std::sqrt(sum / n) : 0;
}

// A sine tone as 16-bit little-endian bytes, every channel the same.
inline std::vector<BYTE> Tone16(double hz, double rate, std::size_t frames, int channels, double amplitude)
{
    std::vector<BYTE> out(frames * channels * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            std::memcpy(&out[(i * channels + c) * 2], &s, 2);
    }
    return out;
}

inline std::vector<std::int16_t> ToSamples(const std::vector<BYTE>& bytes)
{
    std::vector<std::int16_t> s(bytes.size() / 2);
    if (!s.empty()) std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

inline std::vector<BYTE> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool RunTool(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A folder of the build tree for generated fixtures.
inline std::string WorkDir()
{
    const std::string dir = BuildPath("audio-fixtures");
    RunTool("mkdir -p '" + dir + "'");
    return dir;
}

// The "fmt " block and the "data" bytes of a RIFF WAVE file (as the fixtures
// that ffmpeg writes are laid out); false when either is missing.
inline bool SplitWave(const std::vector<BYTE>& file, std::vector<BYTE>* fmt, std::vector<BYTE>* data)
{
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(&file[8], "WAVE", 4) != 0)
        return false;
    bool haveFmt = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t size = file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) |
                                   (static_cast<std::uint32_t>(file[at + 7]) << 24);
        const std::size_t body = at + 8;
        const std::size_t n = std::min<std::size_t>(size, file.size() - body);
        if (std::memcmp(&file[at], "fmt ", 4) == 0) {
            fmt->assign(file.begin() + body, file.begin() + body + n);
            haveFmt = true;
        } else if (std::memcmp(&file[at], "data", 4) == 0) {
            data->assign(file.begin() + body, file.begin() + body + n);
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    return haveFmt && haveData;
}

} // namespace audiotest
