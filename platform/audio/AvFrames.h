#pragma once

// Shared helpers of the libav-based decoders (not for the kit): turning a
// decoded frame into interleaved 16-bit samples, and quietening libav's log.
#include <cstddef>
#include <cstdint>

struct AVFrame;

namespace platform::av {

// Writes up to maxFrames frames of `frame` as interleaved 16-bit samples with
// outChannels channels (1 or 2) at dst (any alignment), starting at frame
// `first` of the decoded frame. Mono becomes both sides; more channels than
// asked are mixed down (two to one by their mean, others keep the first two).
// Returns the frames written.
std::size_t WriteS16(const AVFrame* frame, std::size_t first, std::size_t maxFrames, int outChannels,
                     unsigned char* dst);

// Sets libav's log level once (errors of untrusted data are ours to report).
void QuietLog();

} // namespace platform::av
