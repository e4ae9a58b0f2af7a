#include "platform/movie/MovieFile.h"

#include "platform/audio/AudioFileDecoder.h"
#include "platform/movie/AvMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace platform {

struct MovieFile::Impl
{
    AVFormatContext* fmt = nullptr;
    int vIndex = -1;
    AVCodecContext* vctx = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* next = nullptr;  // scratch for the decoder's output
    AVFrame* cur = nullptr;   // the last picture at or before the last sample asked
    AVFrame* ahead = nullptr; // a picture decoded past the sample asked, kept for later
    LONG curIndex = -1;
    LONG aheadIndex = -1;
    LONG lastSample = -1;
    bool atStart = true; // nothing read since the file was opened
    bool demuxEof = false;
    bool flushSent = false;
    AVRational timeBase{1, 1};
    std::int64_t startPts = 0;
    MovieStreamInfo info;
    std::uint64_t decoded = 0;
    av::FrameConverter converter;
    std::string path;
    bool hasAudio = false;    // a decodable audio stream exists
    bool audioOpened = false; // its decoder was asked for
    std::unique_ptr<AudioFileDecoder> audio;
    WaveFormat noAudio;

    // The sound's decoder, opened on first use.
    AudioFileDecoder* Audio()
    {
        if (!audioOpened && hasAudio) {
            audioOpened = true;
            std::string ignored;
            audio = AudioFileDecoder::Open(path, &ignored);
        }
        return audio.get();
    }

    ~Impl()
    {
        av_frame_free(&next);
        av_frame_free(&cur);
        av_frame_free(&ahead);
        av_packet_free(&pkt);
        avcodec_free_context(&vctx);
        avformat_close_input(&fmt);
    }

    AVRational SampleBase() const
    {
        return AVRational{static_cast<int>(info.scale), static_cast<int>(info.rate)};
    }
    LONG IndexOf(std::int64_t pts) const
    {
        const std::int64_t n =
            av_rescale_q_rnd(pts - startPts, timeBase, SampleBase(),
                             static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
        return static_cast<LONG>(std::clamp<std::int64_t>(n, -1, 0x7FFFFFFF));
    }
    std::int64_t TimestampOf(LONG n) const { return startPts + av_rescale_q(n, SampleBase(), timeBase); }

    // The decoder's next picture into `next`; false at the end of the stream.
    bool NextPicture()
    {
        for (;;) {
            const int r = avcodec_receive_frame(vctx, next);
            if (r >= 0) {
                ++decoded;
                return true;
            }
            if (r != AVERROR(EAGAIN)) return false;
            if (demuxEof) {
                if (flushSent) return false;
                avcodec_send_packet(vctx, nullptr);
                flushSent = true;
                continue;
            }
            atStart = false;
            if (av_read_frame(fmt, pkt) < 0) {
                demuxEof = true;
                continue;
            }
            if (pkt->stream_index == vIndex) avcodec_send_packet(vctx, pkt); // a damaged packet is skipped
            av_packet_unref(pkt);
        }
    }

    // Positions the demuxer `back` samples before sample n.
    void SeekBefore(LONG n, LONG back)
    {
        const std::int64_t ts = TimestampOf(std::max<LONG>(0, n - back));
        av::SeekBefore(fmt, av_rescale_q(ts, timeBase, AV_TIME_BASE_Q));
        avcodec_flush_buffers(vctx);
        atStart = false;
        demuxEof = false;
        flushSent = false;
        av_frame_unref(cur);
        av_frame_unref(ahead);
        curIndex = aheadIndex = -1;
    }

    // Whether reaching sample n from the current picture calls for a seek:
    // going back, or going more than a second ahead past a key frame.
    // (Indexes of some containers list more than the key frames, so a key
    // frame just ahead is not taken as a reason to seek.)
    bool NeedsSeek(LONG n) const
    {
        if (curIndex < 0 && !atStart) return true;
        if (n < curIndex) return true;
        if (aheadIndex >= 0 && n >= aheadIndex) return false;
        if (static_cast<std::int64_t>(n - curIndex) * info.scale <= info.rate) return false;
        const AVStream* st = fmt->streams[vIndex];
        if (avformat_index_get_entries_count(st) > 0) {
            const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(
                const_cast<AVStream*>(st), TimestampOf(n), AVSEEK_FLAG_BACKWARD);
            return key && IndexOf(key->timestamp) > curIndex;
        }
        return curIndex >= 0;
    }

    // Decodes forward until the picture for n (or the last before it) is current.
    void DecodeUpTo(LONG n)
    {
        while (curIndex < n && aheadIndex < 0) {
            if (!NextPicture()) break;
            const std::int64_t pts = next->best_effort_timestamp;
            const LONG index = pts != AV_NOPTS_VALUE ? IndexOf(pts) : curIndex + 1;
            if (index > n) {
                // Kept for a later sample (or, with nothing before n, for the
                // caller to seek further back).
                av_frame_unref(ahead);
                av_frame_move_ref(ahead, next);
                aheadIndex = index;
                break;
            }
            av_frame_unref(cur);
            av_frame_move_ref(cur, next);
            curIndex = index;
        }
    }

    bool Decode(LONG n)
    {
        if (n == lastSample && curIndex >= 0) return true;
        if (aheadIndex >= 0 && aheadIndex <= n) {
            std::swap(cur, ahead);
            curIndex = aheadIndex;
            av_frame_unref(ahead);
            aheadIndex = -1;
        }
        if (n != curIndex && NeedsSeek(n)) {
            // Containers without a key-frame index (MPEG program streams) may
            // land after the key frame that sample n needs: the first picture
            // is then later than n, and the seek starts further back.
            const LONG second =
                static_cast<LONG>(std::max<DWORD>(1, info.rate / std::max<DWORD>(1, info.scale)));
            LONG tried = -1;
            for (LONG back : {LONG{0}, second, 4 * second, LONG{0x7FFFFFFF}}) {
                const LONG from = std::max<LONG>(0, n - back);
                if (from == tried) continue;
                tried = from;
                SeekBefore(n, back);
                DecodeUpTo(n);
                if (curIndex >= 0 || aheadIndex < 0) break;
            }
        } else {
            DecodeUpTo(n);
        }
        if (curIndex < 0 && aheadIndex >= 0) {
            // The stream has nothing before n: its first picture stands in.
            std::swap(cur, ahead);
            curIndex = aheadIndex;
            av_frame_unref(ahead);
            aheadIndex = -1;
        }
        if (curIndex < 0) return false;
        lastSample = n;
        return true;
    }
};

std::unique_ptr<MovieFile> MovieFile::Open(const std::string& path, std::string* error)
{
    auto impl = std::make_unique<Impl>();
    Impl& s = *impl;
    s.fmt = av::OpenLocalInput(path, error);
    if (!s.fmt) return nullptr;
    s.pkt = av_packet_alloc();
    s.next = av_frame_alloc();
    s.cur = av_frame_alloc();
    s.ahead = av_frame_alloc();
    if (!s.pkt || !s.next || !s.cur || !s.ahead) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    s.vIndex = av_find_best_stream(s.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.vIndex >= 0) {
        AVStream* st = s.fmt->streams[s.vIndex];
        AVRational fr = st->avg_frame_rate;
        if (fr.num <= 0 || fr.den <= 0) fr = st->r_frame_rate;
        int num = 0, den = 0;
        if (fr.num > 0 && fr.den > 0) av_reduce(&num, &den, fr.num, fr.den, 0x7FFFFFFF);
        s.vctx = num > 0 ? av::OpenDecoder(s.fmt, s.vIndex) : nullptr;
        if (!s.vctx || st->codecpar->width <= 0 || st->codecpar->height <= 0) {
            avcodec_free_context(&s.vctx);
            s.vIndex = -1;
        } else {
            s.info.rate = static_cast<DWORD>(num);
            s.info.scale = static_cast<DWORD>(den);
            s.info.width = st->codecpar->width;
            s.info.height = st->codecpar->height;
            s.timeBase = st->time_base;
            s.startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
            std::int64_t length = st->nb_frames;
            if (length <= 0 && st->duration != AV_NOPTS_VALUE)
                length = av_rescale_q(st->duration, st->time_base, s.SampleBase());
            if (length <= 0 && s.fmt->duration != AV_NOPTS_VALUE)
                length = av_rescale_q(s.fmt->duration, AV_TIME_BASE_Q, s.SampleBase());
            s.info.length = static_cast<LONG>(std::clamp<std::int64_t>(length, 0, 0x7FFFFFFF));
            for (unsigned i = 0; i < s.fmt->nb_streams; ++i)
                if (static_cast<int>(i) != s.vIndex) s.fmt->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    s.path = path;
    const AVCodec* audioCodec = nullptr;
    s.hasAudio = av_find_best_stream(s.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &audioCodec, 0) >= 0 && audioCodec;
    std::unique_ptr<MovieFile> file(new MovieFile());
    file->m_impl = std::move(impl);
    return file;
}

MovieFile::~MovieFile() = default;

bool MovieFile::HasVideo() const
{
    return m_impl->vIndex >= 0;
}
bool MovieFile::HasAudio() const
{
    return m_impl->hasAudio;
}
const MovieStreamInfo& MovieFile::VideoInfo() const
{
    return m_impl->info;
}

LONG MovieFile::TimeToSample(LONG ms) const
{
    const MovieStreamInfo& i = m_impl->info;
    if (i.rate == 0 || i.length <= 0 || ms <= 0) return 0;
    const std::int64_t n =
        static_cast<std::int64_t>(ms) * i.rate / (static_cast<std::int64_t>(i.scale) * 1000);
    return static_cast<LONG>(std::min<std::int64_t>(n, i.length - 1));
}

LONG MovieFile::SampleToTime(LONG sample) const
{
    const MovieStreamInfo& i = m_impl->info;
    if (i.rate == 0 || sample <= 0) return 0;
    const std::int64_t ms = static_cast<std::int64_t>(sample) * i.scale * 1000 / i.rate;
    return static_cast<LONG>(std::min<std::int64_t>(ms, 0x7FFFFFFF));
}

bool MovieFile::DecodeFrame(LONG sample, const FrameTarget& target)
{
    Impl& s = *m_impl;
    if (s.vIndex < 0 || sample < 0 || sample >= s.info.length) return false;
    if (!IsMovieFrameFormat(target.format) || target.width != s.info.width || target.height != s.info.height)
        return false;
    if (!s.Decode(sample)) return false;
    return s.converter.Convert(s.cur, target);
}

std::uint64_t MovieFile::FramesDecoded() const
{
    return m_impl->decoded;
}

const WaveFormat& MovieFile::AudioFormat()
{
    AudioFileDecoder* a = m_impl->Audio();
    return a ? a->Format() : m_impl->noAudio;
}

std::int64_t MovieFile::AudioLength()
{
    AudioFileDecoder* a = m_impl->Audio();
    return a ? a->DurationFrames() : -1;
}

DWORD MovieFile::ReadAudio(std::int64_t firstFrame, BYTE* buffer, DWORD bytes)
{
    AudioFileDecoder* a = m_impl->Audio();
    if (!a || firstFrame < 0 || !buffer) return 0;
    if (firstFrame != a->PositionFrames() && !a->Seek(firstFrame)) return 0;
    return a->Read(buffer, bytes);
}

} // namespace platform
