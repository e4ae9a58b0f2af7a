#pragma once

// Shared pieces of the libav-based movie readers (not for the kit): opening a
// local file for demuxing, opening a stream's decoder, and converting decoded
// pictures into a FrameTarget.
#include "platform/movie/MovieFrame.h"

#include <cstdint>
#include <string>
#include <cstddef>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct SwsContext;

namespace platform::av {

// Opens a file on disk (UTF-8 path) with its stream information; only the
// local file itself is read, whatever it refers to. Null with a reason.
AVFormatContext* OpenLocalInput(const std::string& path, std::string* error);

// Opens the decoder of stream `index`. Null when there is none.
AVCodecContext* OpenDecoder(AVFormatContext* format, int index);

// Positions the demuxer at or before `ts` (libav microseconds on the file's
// own scale, its start time included); false when it cannot seek.
bool SeekBefore(AVFormatContext* format, std::int64_t ts);

// Converts decoded pictures into targets, keeping its scaler between calls.
class FrameConverter
{
  public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // false when the target's format is not taken, its size differs from the
    // frame's, its pitch is too small or the conversion fails.
    bool Convert(const AVFrame* frame, const FrameTarget& target);

  private:
    SwsContext* m_sws = nullptr;
    int m_nKey[5] = {-1, -1, -1, -1, -1}; // what the scaler's colour details were set for
    std::uint8_t* m_pBuffer = nullptr;    // the converted picture, rows padded
    std::size_t m_nCapacity = 0;
};

} // namespace platform::av
