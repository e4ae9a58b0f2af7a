#pragma once

// The movie player: a file played in real time, shaped like a multimedia
// stream with a run/stop state, seeking, position and duration, and a frame
// the caller fetches into a plane of its own pixel layout. A decoding thread
// (libavformat, libavcodec, libswresample) keeps bounded queues of decoded
// pictures and sound ahead of the clock; the sound plays through the process's
// mixer on its wave line.
//
// What the kit may rely on:
// - Open takes a UTF-8 path on disk (local files only: nothing the file refers
//   to is fetched). It fails with a reason when the file cannot be read or
//   has neither a decodable video nor a decodable audio stream.
// - HasVideo: a decodable video stream of Width() x Height() pixels. HasAudio:
//   a decodable audio stream and a sound output (SoundDevice.h); without an
//   output the movie plays silently. DurationMs: the container's duration.
// - Positions are milliseconds from the start of the file (the earliest
//   timestamp of its streams). A new player is stopped at 0.
// - The clock: while running with sound, the position is the start position
//   plus the sound frames the mixer has taken from the player (so it follows
//   the audio output exactly, and stands still when the mixer does not pull or
//   the decoder falls behind); once the sound has ended, and for movies
//   without sound, it is wall time (platform/Clock.h, which a test may
//   replace). Stop freezes the position; Run goes on from it.
// - Seek(ms) moves the position in any state (clamped to the duration) and
//   restarts decoding there: pictures and sound resume exactly at that time
//   (the picture shown is the one due at it). Seeking to the position the
//   stopped player already has keeps everything decoded, so Stop, Seek(the
//   position) and Run resume without losing a frame.
// - Update, while running, writes the newest picture due at the clock into the
//   target (older pictures are skipped) and answers NewFrame; SameFrame when
//   no newer picture is due (the target is left alone); EndOfStream when every
//   picture has been shown and the sound has played out and the clock has
//   reached the end of both; NotRunning while stopped (nothing written). A
//   target of another size or an unsupported format answers Failed.
//   Pictures the caller does not fetch in time are dropped by the decoder, so
//   the sound never waits for the pictures.
// - Volume is in hundredths of a decibel, -10000 (silence) to 0 (full):
//   gain 10^(v/2000), as the mixer's buffers. Out-of-range values are refused.
// - The queues are bounded (a few pictures, under a second of sound, and at
//   most kMaxQueuedPacketBytes of undecoded data); a file whose streams are
//   interleaved beyond that plays the starved stream as ended.
// - Every operation may be called from any thread; the kit calls them from
//   its main thread.
#include "platform/Types.h"
#include "platform/movie/MovieFrame.h"

#include <memory>
#include <string>

namespace platform {

enum class MovieUpdate { NewFrame, SameFrame, EndOfStream, NotRunning, Failed };

constexpr std::size_t kMaxQueuedPacketBytes = 64u << 20;

class MoviePlayer
{
  public:
    static std::unique_ptr<MoviePlayer> Open(const std::string& path, std::string* error);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    bool HasVideo() const;
    bool HasAudio() const;
    int Width() const;
    int Height() const;
    DWORD DurationMs() const;

    void Run();
    void Stop();
    bool IsRunning() const;
    bool Seek(DWORD ms);
    DWORD PositionMs() const;

    MovieUpdate Update(const FrameTarget& target);
    // The end as Update reports it, without fetching a picture.
    bool AtEnd() const;

    bool SetVolume(LONG volume);
    LONG GetVolume() const;

    // Waits (real time, at most timeoutMs) until the decoder has filled its
    // queues or reached the end; false on time-out. For tests and benchmarks
    // that drive the clock themselves.
    bool WaitForDecoded(DWORD timeoutMs) const;

    struct Impl;

  private:
    MoviePlayer() = default;
    std::shared_ptr<Impl> m_impl;
};

} // namespace platform
