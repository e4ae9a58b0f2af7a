#pragma once

// Sound fixtures made once per test run by sox and ffmpeg (independent tools),
// with ffmpeg's own decoding of each as the expected PCM.
#include "AudioTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace audiotest {

struct Fixture
{
    std::string file;      // the encoded file
    std::string reference; // ffmpeg's decoding: raw 16-bit little-endian
    bool mpeg = false;     // a raw MPEG audio stream, not a WAVE file
};

// name -> fixture; the names are the keys of the table in Fixtures().
inline const std::map<std::string, Fixture>& Fixtures()
{
    static std::map<std::string, Fixture> fixtures;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string dir = WorkDir();
        const std::string src = dir + "/src22.wav";
        const std::string src44 = dir + "/src44.wav";
        // Two seconds of two tones, a different one on each side.
        RunTool("sox -n -r 22050 -c 2 -b 16 '" + src + "' synth 2 sine 440 sine 660 gain -3");
        RunTool("sox -n -r 44100 -c 2 -b 16 '" + src44 + "' synth 2 sine 440 sine 660 gain -3");
        struct Make
        {
            const char* name;
            const char* ext;
            std::string command;
            bool mpeg;
        } makes[] = {
            {"ima", "wav", "ffmpeg -y -i '" + src + "' -c:a adpcm_ima_wav", false},
            {"ms", "wav", "ffmpeg -y -i '" + src + "' -c:a adpcm_ms", false},
            {"ima_mono", "wav", "ffmpeg -y -i '" + src + "' -ac 1 -c:a adpcm_ima_wav", false},
            {"ms_mono", "wav", "ffmpeg -y -i '" + src + "' -ac 1 -c:a adpcm_ms", false},
            {"alaw", "wav", "ffmpeg -y -i '" + src + "' -c:a pcm_alaw", false},
            {"mulaw", "wav", "ffmpeg -y -i '" + src + "' -c:a pcm_mulaw", false},
            {"gsm", "wav", "sox '" + src + "' -r 8000 -c 1 -e gsm-full-rate", false},
            {"mp2", "mp2", "ffmpeg -y -i '" + src44 + "' -c:a mp2 -b:a 128k", true},
            {"mp3_44k", "mp3",
             "ffmpeg -y -i '" + src44 + "' -c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0", true},
            {"mp3_22k", "mp3",
             "ffmpeg -y -i '" + src + "' -c:a libmp3lame -b:a 64k -write_xing 0 -id3v2_version 0", true},
            {"mp3_8k", "mp3",
             "ffmpeg -y -i '" + src +
                 "' -ar 8000 -ac 1 -c:a libmp3lame -b:a 16k -write_xing 0 -id3v2_version 0",
             true},
            {"mp3_vbr", "mp3",
             "ffmpeg -y -i '" + src44 + "' -c:a libmp3lame -q:a 2 -write_xing 0 -id3v2_version 0", true},
            {"mp3_tagged", "mp3", "ffmpeg -y -i '" + src44 + "' -c:a libmp3lame -b:a 128k", true},
        };
        for (const Make& m : makes) {
            Fixture f;
            f.file = dir + "/" + m.name + "." + m.ext;
            f.reference = dir + "/" + m.name + ".raw";
            f.mpeg = m.mpeg;
            const bool made =
                RunTool(m.command + " '" + f.file + "'") &&
                RunTool("ffmpeg -y -i '" + f.file + "' -f s16le -c:a pcm_s16le '" + f.reference + "'");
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

} // namespace audiotest
