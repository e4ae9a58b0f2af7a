#pragma once

// Decodes the first audio stream of any file on disk that libavformat opens
// (MP3, WAVE of any codec, Ogg, FLAC, MPEG...) to 16-bit PCM at the stream's
// own rate, one or two channels (more are mixed down to two).
//
// What the kit may rely on:
// - Open takes a UTF-8 path on disk; only local files are read (no network or
//   other protocols, whatever the file says). A file without a decodable audio
//   stream fails with a reason in *error.
// - Read fills the whole request unless the stream ends first; it returns 0
//   once the end is reached (AtEnd() is then true). Corrupt packets inside
//   the stream are skipped.
// - Positions are in frames of the PCM format (bytes / block alignment),
//   counted from the first sample the file plays. Seek(0) and reading again
//   gives exactly the bytes of the first read. Other seeks land exactly on the
//   asked frame wherever the packets tell their duration (WAVE of any codec,
//   MPEG audio, FLAC...), the container's own estimates (byte rate, encoder
//   delay) notwithstanding; MPEG samples may then differ from a continuous
//   decoding by one step (the decoder's rounding state is rebuilt from a few
//   frames before the target). Other containers seek by their timestamps.
// - DurationFrames is the container's duration at the PCM rate, or -1 when the
//   container does not know it.
#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioFileDecoder
{
  public:
    static std::unique_ptr<AudioFileDecoder> Open(const std::string& path, std::string* error);
    ~AudioFileDecoder();
    AudioFileDecoder(const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;

    const WaveFormat& Format() const;
    std::int64_t DurationFrames() const;
    DWORD Read(BYTE* buffer, DWORD bytes);
    bool AtEnd() const;
    bool Seek(std::int64_t frame);
    // Frames delivered so far, counted from the start (the end of the last sample read).
    std::int64_t PositionFrames() const;

    struct Impl;

  private:
    explicit AudioFileDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
