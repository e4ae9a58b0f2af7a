#include "platform/audio/AudioFileDecoder.h"

#include "platform/audio/AvFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

struct AudioFileDecoder::Impl
{
    std::string path;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* swr = nullptr;
    AVChannelLayout swrInLayout{};
    int swrInFormat = -1;
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t startPts = 0;
    WaveFormat format;
    std::int64_t duration = -1;

    std::vector<BYTE> pending; // converted PCM not yet handed out
    std::size_t pendingPos = 0;
    bool inputDone = false;   // the demuxer has no more packets (the decoder was flushed)
    bool decoderDone = false; // the decoder gave its last frame
    bool resync = true;       // take the next frame's timestamp as its position
    std::int64_t nextIndex = 0;
    std::int64_t dropUntil = 0;
    std::int64_t position = 0;

    ~Impl() { Close(); }

    void Close()
    {
        swr_free(&swr);
        av_channel_layout_uninit(&swrInLayout);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    bool OpenFile(std::string* error)
    {
        auto fail = [&](const char* why) {
            if (error) *error = why;
            Close();
            return false;
        };
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame) return fail("out of memory");
        // Only the local file itself: a playlist or reference inside the data
        // must not reach other protocols.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const std::string url = "file:" + path;
        int r = avformat_open_input(&fmt, url.c_str(), nullptr, &options);
        av_dict_free(&options);
        if (r < 0) return fail("cannot open the file");
        if (avformat_find_stream_info(fmt, nullptr) < 0) return fail("cannot read the stream information");
        const AVCodec* codec = nullptr;
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream < 0 || !codec) return fail("no decodable audio stream");
        AVStream* st = fmt->streams[stream];
        ctx = avcodec_alloc_context3(codec);
        if (!ctx || avcodec_parameters_to_context(ctx, st->codecpar) < 0)
            return fail("cannot set up the decoder");
        // With the packets' time base the decoder trims encoder delay and keeps
        // the frames' timestamps right.
        ctx->pkt_timebase = st->time_base;
        if (avcodec_open2(ctx, codec, nullptr) < 0) return fail("cannot open the decoder");
        const int channels = ctx->ch_layout.nb_channels;
        if (channels < 1 || ctx->sample_rate < 100 || ctx->sample_rate > 200000)
            return fail("unusable audio format");
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            if (static_cast<int>(i) != stream) fmt->streams[i]->discard = AVDISCARD_ALL;
        timeBase = st->time_base;
        startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        format =
            MakePcmFormat(static_cast<WORD>(std::min(channels, 2)), static_cast<DWORD>(ctx->sample_rate), 16);
        if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
            duration = av_rescale(fmt->duration, ctx->sample_rate, AV_TIME_BASE);
        else if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            duration = av_rescale_q(st->duration, timeBase, AVRational{1, ctx->sample_rate});
        return true;
    }

    bool PrepareSwr(const AVFrame* f)
    {
        if (swr && swrInFormat == f->format && av_channel_layout_compare(&swrInLayout, &f->ch_layout) == 0)
            return true;
        swr_free(&swr);
        av_channel_layout_uninit(&swrInLayout);
        AVChannelLayout in{};
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, f->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
            return false;
        AVChannelLayout out{};
        av_channel_layout_default(&out, format.channels);
        const int rate = static_cast<int>(format.samplesPerSec);
        int r = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, rate, &in,
                                    static_cast<AVSampleFormat>(f->format), rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        av_channel_layout_uninit(&in);
        if (r < 0 || !swr || swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        av_channel_layout_copy(&swrInLayout, &f->ch_layout);
        swrInFormat = f->format;
        return true;
    }

    // Converts the decoded frame into `pending`, dropping what lies before dropUntil.
    void TakeFrame()
    {
        if (frame->nb_samples <= 0) return;
        if (resync) {
            const std::int64_t pts = frame->best_effort_timestamp;
            if (pts != AV_NOPTS_VALUE)
                nextIndex =
                    av_rescale_q_rnd(pts - startPts, timeBase, AVRational{1, ctx->sample_rate},
                                     static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
            else
                nextIndex = dropUntil;
            resync = false;
        }
        const std::int64_t first = nextIndex;
        const std::int64_t n = frame->nb_samples;
        nextIndex += n;
        const std::int64_t drop = std::clamp<std::int64_t>(dropUntil - first, 0, n);
        if (drop == n) return;
        if (frame->sample_rate != static_cast<int>(format.samplesPerSec) || !PrepareSwr(frame)) {
            // A stream that changes its rate mid-way: keep the timing with silence.
            pending.resize(pending.size() + static_cast<std::size_t>(n - drop) * format.blockAlign, 0);
            return;
        }
        std::vector<BYTE> all(static_cast<std::size_t>(n) * format.blockAlign);
        uint8_t* outPtr = all.data();
        int got = swr_convert(swr, &outPtr, static_cast<int>(n),
                              const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (got < 0) got = 0;
        std::memset(all.data() + static_cast<std::size_t>(got) * format.blockAlign, 0,
                    static_cast<std::size_t>(n - got) * format.blockAlign);
        pending.insert(pending.end(), all.begin() + static_cast<std::ptrdiff_t>(drop * format.blockAlign),
                       all.end());
    }

    // Decodes until something is pending or the stream has ended.
    void Fill()
    {
        if (!ctx || !fmt) {
            decoderDone = true;
            return;
        }
        while (pendingPos == pending.size() && !decoderDone) {
            pending.clear();
            pendingPos = 0;
            int r = avcodec_receive_frame(ctx, frame);
            if (r >= 0) {
                TakeFrame();
                av_frame_unref(frame);
                continue;
            }
            if (r == AVERROR_EOF) {
                decoderDone = true;
                break;
            }
            if (r != AVERROR(EAGAIN)) {
                // A decoder error: drop what it has and go on with the next packet.
                if (inputDone) {
                    decoderDone = true;
                    break;
                }
            }
            if (inputDone) {
                decoderDone = true;
                break;
            }
            r = av_read_frame(fmt, packet);
            if (r < 0) {
                inputDone = true;
                avcodec_send_packet(ctx, nullptr);
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(ctx, packet);
            av_packet_unref(packet);
        }
    }

    void Restart(std::int64_t target)
    {
        pending.clear();
        pendingPos = 0;
        inputDone = decoderDone = false;
        resync = true;
        nextIndex = 0;
        dropUntil = target;
        position = target;
    }
};

std::unique_ptr<AudioFileDecoder> AudioFileDecoder::Open(const std::string& path, std::string* error)
{
    av::QuietLog();
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (!impl->OpenFile(error)) return nullptr;
    impl->Restart(0);
    return std::unique_ptr<AudioFileDecoder>(new AudioFileDecoder(std::move(impl)));
}

AudioFileDecoder::AudioFileDecoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
AudioFileDecoder::~AudioFileDecoder() = default;

const WaveFormat& AudioFileDecoder::Format() const
{
    return m_impl->format;
}
std::int64_t AudioFileDecoder::DurationFrames() const
{
    return m_impl->duration;
}
std::int64_t AudioFileDecoder::PositionFrames() const
{
    return m_impl->position;
}

bool AudioFileDecoder::AtEnd() const
{
    return m_impl->decoderDone && m_impl->pendingPos == m_impl->pending.size();
}

DWORD AudioFileDecoder::Read(BYTE* buffer, DWORD bytes)
{
    Impl& m = *m_impl;
    if (!buffer) return 0;
    const WORD align = m.format.blockAlign;
    bytes -= bytes % align;
    DWORD done = 0;
    while (done < bytes) {
        m.Fill();
        const std::size_t avail = m.pending.size() - m.pendingPos;
        if (avail == 0) break;
        const DWORD k = static_cast<DWORD>(std::min<std::size_t>(avail, bytes - done));
        std::memcpy(buffer + done, m.pending.data() + m.pendingPos, k);
        m.pendingPos += k;
        done += k;
    }
    m.position += done / align;
    return done;
}

bool AudioFileDecoder::Seek(std::int64_t target)
{
    Impl& m = *m_impl;
    if (target < 0) target = 0;
    // Every seek opens the file again, so the start replays exactly the bytes
    // of the first pass. Further in, the packets are counted by their
    // durations (exact even where the container's timestamps are estimates
    // from the byte rate, as in ADPCM WAVE files or MP3) without decoding them,
    // and decoding starts a few frames before the target (MP3 needs the frames
    // before it to rebuild its state); the samples up to the target are
    // dropped. A container whose packets do not say their duration seeks by
    // timestamp instead.
    std::string error;
    m.Close();
    const bool opened = m.OpenFile(&error);
    m.Restart(target);
    if (!opened) {
        m.decoderDone = true;
        return false;
    }
    if (target == 0) return true;
    const int rate = static_cast<int>(m.format.samplesPerSec);
    const AVRational perSample{1, rate};
    // Samples the decoder trims at the start (encoder delay): the stream then
    // starts later than its first packet.
    const std::int64_t skip = std::max<std::int64_t>(0, av_rescale_q(m.startPts, m.timeBase, perSample));
    const std::int64_t preroll = 4 * 1152;
    std::int64_t raw = 0;
    bool first = true;
    bool countedToEnd = true;
    while (av_read_frame(m.fmt, m.packet) >= 0) {
        if (m.packet->stream_index != m.stream) {
            av_packet_unref(m.packet);
            continue;
        }
        const std::int64_t d =
            m.packet->duration > 0 ? av_rescale_q(m.packet->duration, m.timeBase, perSample) : 0;
        const bool countable = d > 0 && (!first || m.packet->pts == 0 || m.packet->pts == AV_NOPTS_VALUE);
        first = false;
        if (!countable) {
            av_packet_unref(m.packet);
            countedToEnd = false;
            break;
        }
        if (raw + d <= target + skip - preroll) {
            raw += d;
            av_packet_unref(m.packet);
            continue;
        }
        // From the first packet on, the decoder trims the start itself and the
        // timestamps place it, as after opening.
        m.resync = raw == 0;
        m.nextIndex = raw - skip;
        avcodec_send_packet(m.ctx, m.packet);
        av_packet_unref(m.packet);
        return true;
    }
    if (countedToEnd) {
        // The target lies past the end: nothing more to read.
        m.inputDone = true;
        avcodec_send_packet(m.ctx, nullptr);
        return true;
    }
    // Counting failed (or the target lies past the end): seek by timestamp.
    const std::int64_t ts =
        m.startPts + av_rescale_q(std::max<std::int64_t>(0, target - preroll), perSample, m.timeBase);
    if (av_seek_frame(m.fmt, m.stream, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        m.Close();
        if (!m.OpenFile(&error)) {
            m.decoderDone = true;
            return false;
        }
    }
    avcodec_flush_buffers(m.ctx);
    m.Restart(target);
    return true;
}

} // namespace platform
