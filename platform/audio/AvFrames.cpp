/*
 * Turns libav frames of any sample format into interleaved signed 16-bit samples. Frames whose
 * channel count already matches, in planar 16-bit or planar float, are copied channel by channel.
 * Every other frame goes sample by sample through SampleAt, which converts one sample from
 * whatever layout and width it has. QuietLog lowers libav's log level exactly once, even when
 * several threads call it.
 */
#include "platform/audio/AvFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace platform::av {
namespace {

// Copying through memcpy reads values at any alignment without breaking aliasing rules.
template <typename T> T Load(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// For example, 0.5 gives 16384, and 1.0 gives 32768, which is clipped to 32767.
std::int16_t FromFloat(double x)
{
    // As libswresample converts: round to nearest, clip.
    double s = std::nearbyint(x * 32768.0);
    return static_cast<std::int16_t>(std::clamp(s, -32768.0, 32767.0));
}

// Sample i of channel ch as 16 bits.
std::int16_t SampleAt(const AVFrame* f, int channels, int ch, std::size_t i)
{
    const auto fmt = static_cast<AVSampleFormat>(f->format);
    const bool planar = av_sample_fmt_is_planar(fmt) != 0;
    const int bytes = av_get_bytes_per_sample(fmt);
    // Planar frames keep one plane per channel. Packed frames interleave channels in plane 0, so
    // sample i of channel ch sits at (i*channels+ch)*bytes.
    const uint8_t* p =
        planar ? f->extended_data[ch] + i * bytes : f->extended_data[0] + (i * channels + ch) * bytes;
    // Mapping planar formats to their packed counterparts lets one switch handle both layouts.
    switch (av_get_packed_sample_fmt(fmt)) {
    case AV_SAMPLE_FMT_U8:
        // Unsigned 8-bit samples are centred on 128, so 0 becomes -32768 and 255 becomes 32512.
        return static_cast<std::int16_t>((p[0] - 128) * 256);
    case AV_SAMPLE_FMT_S16:
        return Load<std::int16_t>(p);
    case AV_SAMPLE_FMT_S32:
        return static_cast<std::int16_t>(Load<std::int32_t>(p) >> 16);
    case AV_SAMPLE_FMT_S64:
        return static_cast<std::int16_t>(Load<std::int64_t>(p) >> 48);
    case AV_SAMPLE_FMT_FLT:
        return FromFloat(Load<float>(p));
    case AV_SAMPLE_FMT_DBL:
        return FromFloat(Load<double>(p));
    // Any sample format not listed yields silence.
    default:
        return 0;
    }
}

} // namespace

std::size_t WriteS16(const AVFrame* frame, std::size_t first, std::size_t maxFrames, int outChannels,
                     unsigned char* dst)
{
    const int inChannels = frame->ch_layout.nb_channels;
    // Zero frames are written when the frame has no channels or samples, or when first lies at or
    // past its end.
    if (inChannels <= 0 || frame->nb_samples <= 0 || first >= static_cast<std::size_t>(frame->nb_samples))
        return 0;
    // For example, with 1152 samples, first 1000 and maxFrames 500, 152 frames are written.
    const std::size_t n = std::min(maxFrames, static_cast<std::size_t>(frame->nb_samples) - first);
    // The usual decoder outputs, channel for channel: planar 16 bits (ADPCM,
    // GSM) and planar float (MPEG).
    if (inChannels == outChannels &&
        (frame->format == AV_SAMPLE_FMT_S16P || frame->format == AV_SAMPLE_FMT_FLTP)) {
        for (int c = 0; c < outChannels; ++c) {
            // Each channel starts at its own 2-byte slot and then steps a whole output frame,
            // which interleaves the planes.
            unsigned char* out = dst + c * 2;
            if (frame->format == AV_SAMPLE_FMT_S16P) {
                const uint8_t* in = frame->extended_data[c] + first * 2;
                for (std::size_t i = 0; i < n; ++i, in += 2, out += outChannels * 2)
                    std::memcpy(out, in, 2);
            } else {
                const uint8_t* in = frame->extended_data[c] + first * 4;
                for (std::size_t i = 0; i < n; ++i, in += 4, out += outChannels * 2) {
                    const std::int16_t s = FromFloat(Load<float>(in));
                    std::memcpy(out, &s, 2);
                }
            }
        }
        return n;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t s = first + i;
        std::int16_t out[2];
        if (outChannels == 1) {
            // Two or more input channels become the mean of the first two. The sum is taken in
            // int, so it cannot overflow 16 bits.
            out[0] = inChannels == 1
                         ? SampleAt(frame, 1, 0, s)
                         : static_cast<std::int16_t>(
                               (SampleAt(frame, inChannels, 0, s) + SampleAt(frame, inChannels, 1, s)) / 2);
        } else {
            out[0] = SampleAt(frame, inChannels, 0, s);
            out[1] = inChannels == 1 ? out[0] : SampleAt(frame, inChannels, 1, s);
        }
        // Writing through memcpy lets dst have any alignment.
        std::memcpy(dst + i * outChannels * 2, out, outChannels * 2);
    }
    return n;
}

void QuietLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace platform::av
