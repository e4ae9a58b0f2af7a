#pragma once

// Random access to the samples of a movie file, in the shape of a stream file
// library: stream information, time <-> sample arithmetic, the picture of
// video sample n decoded into a plane, and the sound as PCM from any frame.
// There is no thread and no clock here: the caller asks for what is due.
//
// What the kit may rely on:
// - Open takes a UTF-8 path on disk (local files only). It fails with a
//   reason when the file cannot be read; a file without a decodable video or
//   audio stream opens with HasVideo() or HasAudio() false.
// - VideoInfo: rate / scale is the frame rate in samples per second (the
//   stream's own, e.g. 15 / 1), length the number of samples, width and height
//   the picture size. TimeToSample(ms) = floor(ms x rate / (scale x 1000)),
//   the sample whose display interval holds that time, kept within
//   0 .. length - 1; SampleToTime(n) = floor(n x scale x 1000 / rate).
// - DecodeFrame(n, target) writes sample n's picture into the target
//   (MovieFrame.h). Asking again for the sample last written decodes nothing;
//   asking for later samples up to one second ahead decodes each picture on
//   the way once; going back, or further ahead past a key frame, starts again
//   from the key frame before n. A sample the stream lacks shows the nearest
//   picture before it (the first picture when there is none before). false for n outside the
//   stream, a target the picture does not fit, or a file whose video cannot be
//   decoded at all.
// - FramesDecoded counts the pictures the decoder has produced (for tests of
//   the above).
// - Sound: HasAudio tells that a decodable audio stream exists; its decoder
//   opens on first use (AudioFormat is then empty and ReadAudio 0 when it
//   cannot). AudioFormat is 16-bit PCM at the stream's rate, one or two
//   channels; AudioLength is in its frames (-1 when unknown). ReadAudio from
//   the frame where the last read ended continues without seeking; any other
//   first frame is reached exactly (AudioFileDecoder.h). It returns the bytes
//   written, fewer at the end of the stream.
#include "platform/audio/AudioTypes.h"
#include "platform/movie/MovieFrame.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct MovieStreamInfo
{
    DWORD rate = 0;
    DWORD scale = 1;
    LONG length = 0;
    int width = 0;
    int height = 0;
};

class MovieFile
{
  public:
    static std::unique_ptr<MovieFile> Open(const std::string& path, std::string* error);
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    bool HasVideo() const;
    bool HasAudio() const;

    const MovieStreamInfo& VideoInfo() const;
    LONG TimeToSample(LONG ms) const;
    LONG SampleToTime(LONG sample) const;
    bool DecodeFrame(LONG sample, const FrameTarget& target);
    std::uint64_t FramesDecoded() const;

    const WaveFormat& AudioFormat();
    std::int64_t AudioLength();
    DWORD ReadAudio(std::int64_t firstFrame, BYTE* buffer, DWORD bytes);

    struct Impl;

  private:
    MovieFile() = default;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
