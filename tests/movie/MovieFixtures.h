#pragma once

// Movie fixtures made once per test run by ffmpeg, with ffprobe's view of
// them (picture timestamps, key frames) as the expected values. Every picture
// has a left half of one colour (200, 40, 90) and a right half of grey 5 x N,
// N being the picture's number, so a decoded picture tells which one it is.
#include "audio/AudioTestUtil.h"
#include "platform/display/PixelFormat.h"
#include "platform/movie/MovieFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace movietest {

constexpr int kLeftR = 200, kLeftG = 40, kLeftB = 90;
constexpr int kGreyStep = 5;

inline std::string Pattern(int width, int height, int fps, int seconds)
{
    return "-f lavfi -i \"nullsrc=s=" + std::to_string(width) + "x" + std::to_string(height) +
           ":r=" + std::to_string(fps) + ":d=" + std::to_string(seconds) +
           ",format=rgb24,geq=r='if(lt(X,W/2),200,5*N)':g='if(lt(X,W/2),40,5*N)':b='if(lt(X,W/2),90,5*N)'\"";
}

struct Fixtures
{
    std::string mpeg;       // 320x240, 25 fps, 2 s, MPEG-1 video with MP2 stereo sound (440 Hz) at 44.1 kHz
    std::string mpegSilent; // the same pictures without sound
    std::string
        avi; // 160x120, 15 fps, 3 s, MPEG-4 part 2 with a key frame every 10, 16-bit mono PCM at 22.05 kHz
    std::string aviPcm; // ffmpeg's decoding of the AVI's sound: raw 16-bit
};

// A tool's standard output, through a file of the build tree.
inline std::string Capture(const std::string& command)
{
    static int counter = 0;
    const std::string out = audiotest::WorkDir() + "/capture" + std::to_string(++counter) + ".txt";
    if (std::system((command + " >'" + out + "' 2>/dev/null").c_str()) != 0) return std::string();
    const std::vector<BYTE> bytes = audiotest::ReadFile(out);
    return std::string(bytes.begin(), bytes.end());
}

inline const Fixtures& GetFixtures()
{
    static Fixtures f;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string dir = audiotest::WorkDir();
        f.mpeg = dir + "/movie.mpg";
        f.mpegSilent = dir + "/movie-silent.mpg";
        f.avi = dir + "/movie15.avi";
        f.aviPcm = dir + "/movie15.raw";
        const std::string ff = "ffmpeg -y -hide_banner ";
        EXPECT_TRUE(
            audiotest::RunTool(ff + Pattern(320, 240, 25, 2) +
                               " -f lavfi -i sine=frequency=440:sample_rate=44100:d=2 -ac 2"
                               " -c:v mpeg1video -q:v 2 -pix_fmt yuv420p -c:a mp2 -b:a 128k -f mpeg '" +
                               f.mpeg + "'"));
        EXPECT_TRUE(audiotest::RunTool(ff + Pattern(320, 240, 25, 2) +
                                       " -an -c:v mpeg1video -q:v 2 -pix_fmt yuv420p -f mpeg '" +
                                       f.mpegSilent + "'"));
        EXPECT_TRUE(
            audiotest::RunTool(ff + Pattern(160, 120, 15, 3) +
                               " -f lavfi -i sine=frequency=660:sample_rate=22050:d=3"
                               " -c:v mpeg4 -q:v 2 -g 10 -bf 0 -sc_threshold 1000000000 -pix_fmt yuv420p"
                               " -c:a pcm_s16le '" +
                               f.avi + "'"));
        EXPECT_TRUE(audiotest::RunTool("ffmpeg -y -i '" + f.avi + "' -vn -f s16le -c:a pcm_s16le '" +
                                       f.aviPcm + "'"));
    });
    return f;
}

// ffprobe: the file's start time and its pictures' timestamps (seconds) and key flags.
struct Probe
{
    double start = 0;
    double duration = 0;
    std::vector<double> pts;
    std::vector<bool> key;
};

inline Probe ProbeFile(const std::string& file)
{
    Probe p;
    std::istringstream fmt(
        Capture("ffprobe -v error -show_entries format=start_time,duration -of csv=p=0 '" + file + "'"));
    char comma;
    fmt >> p.start >> comma >> p.duration;
    std::istringstream pk(Capture(
        "ffprobe -v error -select_streams v -show_entries packet=pts_time,flags -of csv=p=0 '" + file + "'"));
    std::string line;
    std::vector<std::pair<double, bool>> rows;
    while (std::getline(pk, line)) {
        const auto c = line.find(',');
        if (c == std::string::npos) continue;
        rows.push_back({std::stod(line.substr(0, c)), line.find('K', c) != std::string::npos});
    }
    std::sort(rows.begin(), rows.end());
    for (auto& r : rows) {
        p.pts.push_back(r.first);
        p.key.push_back(r.second);
    }
    return p;
}

// ffprobe's answer for a file, asked once per file.
inline const Probe& ProbeVideo(const std::string& file)
{
    static std::map<std::string, Probe> probes;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    auto it = probes.find(file);
    if (it == probes.end()) it = probes.emplace(file, ProbeFile(file)).first;
    return it->second;
}

// The picture due at `ms` from the start of the file: the last whose time is not later.
inline int DueIndex(const Probe& p, double ms)
{
    int due = -1;
    for (std::size_t i = 0; i < p.pts.size(); ++i)
        if ((p.pts[i] - p.start) * 1000.0 <= ms + 1e-6) due = static_cast<int>(i);
    return due;
}

struct Rgb
{
    int r, g, b;
};

// One pixel of a target, read back from its layout: 8-bit channels, narrow
// channels shifted up.
inline Rgb ReadPixel(const platform::FrameTarget& t, int x, int y)
{
    const BYTE* p = t.pixels + y * t.pitch + x * platform::BytesPerPixel(t.format);
    using namespace platform;
    if (t.format == kFormat565) {
        const int w = p[0] | (p[1] << 8);
        return {(w >> 11) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3};
    }
    if (t.format == kFormat555) {
        const int w = p[0] | (p[1] << 8);
        return {((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3};
    }
    if (t.format == kFormatBgr24 || t.format == kFormatBgrx32) return {p[2], p[1], p[0]};
    return {p[0], p[1], p[2]};
}

// The picture number shown by a target, from its right half's grey.
inline int PictureNumber(const platform::FrameTarget& t)
{
    const Rgb c = ReadPixel(t, t.width * 3 / 4, t.height / 2);
    return static_cast<int>(std::lround(c.g / static_cast<double>(kGreyStep)));
}

// A target with its own memory; rows have 8 spare bytes filled with 0xAB.
struct Plane
{
    std::vector<BYTE> bytes;
    platform::FrameTarget target;
    Plane(int w, int h, const platform::PixelFormat& f)
    {
        target.width = w;
        target.height = h;
        target.format = f;
        target.pitch = w * std::max(1, platform::BytesPerPixel(f)) + 8;
        bytes.assign(static_cast<std::size_t>(target.pitch) * h, 0xAB);
        target.pixels = bytes.data();
    }
};

} // namespace movietest
