/*
 * Turns the kit's pixel formats into libav ones and provides the shared libav steps for movie
 * readers: open a local file for demuxing, open one stream's decoder, seek the demuxer and convert
 * decoded pictures. A reader opens input with OpenLocalInput, opens a decoder on a stream of that
 * context, positions it with SeekBefore, and passes each decoded frame to one FrameConverter. The
 * converter keeps its scaler, the colour settings it applied and a padded pixel buffer between
 * calls, so pictures of the same size and format reuse them.
 */
#include "platform/movie/AvMovie.h"

#include "platform/audio/AvFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace platform {

namespace {

// Any format not listed gives AV_PIX_FMT_NONE, which IsMovieFrameFormat and Convert treat as a
// format they do not take.
AVPixelFormat ToAv(const PixelFormat& f)
{
    if (f == kFormat565) return AV_PIX_FMT_RGB565LE;
    if (f == kFormat555) return AV_PIX_FMT_RGB555LE;
    if (f == kFormatBgr24) return AV_PIX_FMT_BGR24; // bytes B, G, R
    if (f == kFormatRgb24) return AV_PIX_FMT_RGB24;
    if (f == kFormatBgrx32) return AV_PIX_FMT_BGR0; // bytes B, G, R, x
    if (f == kFormatRgbx32) return AV_PIX_FMT_RGB0;
    return AV_PIX_FMT_NONE;
}

} // namespace

bool IsMovieFrameFormat(const PixelFormat& format)
{
    return ToAv(format) != AV_PIX_FMT_NONE;
}

namespace av {

AVFormatContext* OpenLocalInput(const std::string& path, std::string* error)
{
    QuietLog();
    AVDictionary* options = nullptr;
    // Only the local file itself: a playlist or reference inside the data
    // must not reach other protocols.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* fmt = nullptr;
    // The "file:" prefix makes libav use the file protocol even when the path itself contains a
    // colon that would otherwise be read as a URL scheme.
    const std::string url = "file:" + path;
    const int r = avformat_open_input(&fmt, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (r < 0) {
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    if (avformat_find_stream_info(fmt, nullptr) < 0) {
        // On failure the context is closed here, so callers get either a context with stream
        // information or null.
        avformat_close_input(&fmt);
        if (error) *error = "cannot read the stream information";
        return nullptr;
    }
    return fmt;
}

AVCodecContext* OpenDecoder(AVFormatContext* format, int index)
{
    if (!format || index < 0 || index >= static_cast<int>(format->nb_streams)) return nullptr;
    AVStream* st = format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    if (avcodec_parameters_to_context(ctx, st->codecpar) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    // The decoder reads packet timestamps in the stream's time base, so frame timestamps come out
    // on that same scale.
    ctx->pkt_timebase = st->time_base;
    ctx->thread_count = 1;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

bool SeekBefore(AVFormatContext* format, std::int64_t ts)
{
    // A timestamp seek in an MPEG program stream lands on whatever packet
    // comes first after it, usually not a key frame, so the pictures up to the
    // next key frame are lost; its start is found by byte position instead.
    // (Other containers, AVI among them, must not be entered by byte.)
    const std::int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    const std::string name = format->iformat && format->iformat->name ? format->iformat->name : "";
    const bool programStream = name == "mpeg" || name == "mpegts" || name == "mpegvideo";
    // Byte offset 0 is the start of the file, so this branch is only used for a target at or
    // before the stream's start.
    if (ts <= start && programStream && av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) >= 0) return true;
    // A minimum of INT64_MIN and a maximum of ts accept any landing point that is not after ts.
    if (avformat_seek_file(format, -1, INT64_MIN, ts, ts, 0) >= 0) return true;
    return av_seek_frame(format, -1, ts, AVSEEK_FLAG_BACKWARD) >= 0;
}

FrameConverter::~FrameConverter()
{
    sws_freeContext(m_sws);
    av_free(m_pBuffer);
}

bool FrameConverter::Convert(const AVFrame* frame, const FrameTarget& target)
{
    const AVPixelFormat dstFormat = ToAv(target.format);
    const int bytes = BytesPerPixel(target.format);
    if (!frame || dstFormat == AV_PIX_FMT_NONE || !target.pixels || frame->width != target.width ||
        frame->height != target.height || target.width <= 0 || target.height <= 0 ||
        target.pitch < target.width * bytes)
        return false;
    const int w = target.width, h = target.height;
    m_sws = sws_getCachedContext(m_sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h, dstFormat,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_sws) return false;
    const int range = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    const int key[5] = {frame->format, static_cast<int>(dstFormat), w, h, range};
    // The colour details are set again only when the source format, destination, size or range
    // changes; m_nKey starts at -1, so the first call always sets them.
    if (std::memcmp(key, m_nKey, sizeof key) != 0) {
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
        // BT.601 coefficients are used on both sides, with full-range output, brightness 0, and
        // contrast and saturation of 1<<16 (1.0 in 16.16 fixed point).
        sws_setColorspaceDetails(m_sws, coefficients, range, coefficients, 1, 0, 1 << 16, 1 << 16);
        std::memcpy(m_nKey, key, sizeof key);
    }
    // The scaler writes whole groups of pixels, so it fills a padded buffer of
    // ours and the rows are copied from there.
    const int stride = (w * bytes + 64 + 63) & ~63;
    // One extra row is allocated for writes past the last row.
    const std::size_t need = static_cast<std::size_t>(stride) * (h + 1);
    if (need > m_nCapacity) {
        av_free(m_pBuffer);
        m_pBuffer = static_cast<std::uint8_t*>(av_malloc(need));
        // On a failed allocation the capacity is set to zero, so the next call tries to allocate
        // again.
        m_nCapacity = m_pBuffer ? need : 0;
        if (!m_pBuffer) return false;
    }
    std::uint8_t* dst[4] = {m_pBuffer, nullptr, nullptr, nullptr};
    int dstStride[4] = {stride, 0, 0, 0};
    if (sws_scale(m_sws, frame->data, frame->linesize, 0, h, dst, dstStride) != h) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * bytes;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = m_pBuffer + static_cast<std::size_t>(y) * stride;
        BYTE* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        if (bytes == 4) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t v;
                std::memcpy(&v, s + 4 * x, 4);
                // On a little-endian machine this clears the fourth byte in memory, the x of B, G,
                // R, x, so it is always written as 0.
                v &= 0x00FFFFFFu;
                std::memcpy(d + 4 * x, &v, 4);
            }
        } else if (target.format == kFormat555) {
            for (int x = 0; x < w; ++x) {
                std::uint16_t v;
                std::memcpy(&v, s + 2 * x, 2);
                v &= 0x7FFF;
                std::memcpy(d + 2 * x, &v, 2);
            }
        } else {
            // For 565 and 24-bit formats only the pixel bytes are copied; any target padding
            // beyond the width is left untouched.
            std::memcpy(d, s, rowBytes);
        }
    }
    return true;
}

} // namespace av
} // namespace platform
