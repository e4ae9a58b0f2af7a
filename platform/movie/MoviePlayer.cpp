/*
 * Plays a movie file in real time. A decoding thread (Loop) reads packets with libavformat,
 * decodes them with libavcodec and converts sound to interleaved float stereo at the mixer's rate
 * with libswresample, then hands each step's Output to bounded queues under `lock`. The mixer's
 * thread pulls sound through Render, which also advances the sound clock; Update takes the newest
 * due picture and converts it outside `lock`, under `convertLock`. Seek clears the queues, bumps
 * `generation` and sets `seekPending`; the thread then runs DoSeek and throws away any step output
 * whose generation is stale. Open sets every fixed field before starting the thread, and the
 * destructor leaves the mixer, sets `quit` and joins.
 */
#include "platform/movie/MoviePlayer.h"

#include "platform/Clock.h"
#include "platform/audio/SoundDevice.h"
#include "platform/movie/AvMovie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

// The most pictures the decoder queues ahead; ReadyLocked also needs this many queued before the
// pictures count as caught up.
constexpr std::size_t kVideoQueueFrames = 6;
// How far before a seek's target the demuxer is sent: 1.5 s in microseconds.
constexpr std::int64_t kSeekPrerollUs = 1500000;

// A decoded picture that owns its AVFrame; ptsUs is microseconds from the start of the file, with
// originUs already subtracted.
struct QueuedFrame
{
    AVFrame* frame;
    std::int64_t ptsUs;
};

// What one step of the decoder produced, handed over under the lock.
struct Output
{
    // Owned here until Deliver moves them into the queue or Free releases them.
    std::vector<QueuedFrame> video;
    std::vector<float> audio; // interleaved stereo
    bool videoEnded = false;
    bool audioEnded = false;
    // -1 means this step found no end time; Deliver takes only values of 0 or more.
    std::int64_t videoEndUs = -1;
    std::int64_t audioEndUs = -1;

    void Free()
    {
        for (QueuedFrame& q : video)
            av_frame_free(&q.frame);
        video.clear();
    }
};

// Retry asks for another choice at once, after ChooseLocked changed the end state; None makes the
// thread wait on `wake`.
enum class Work { None, Retry, Read, DecodeVideo, DecodeAudio };

} // namespace

// An AudioSource, so the mixer calls Render on its own thread; held by shared_ptr, because the
// mixer keeps it as well as the player.
struct MoviePlayer::Impl : AudioSource
{
    // ---- fixed after Open
    AVFormatContext* fmt = nullptr;
    int vIndex = -1;
    int aIndex = -1;
    AVCodecContext* vctx = nullptr;
    AVCodecContext* actx = nullptr;
    // Subtracted from every timestamp so that positions count from the file's start, and added
    // back when seeking.
    std::int64_t originUs = 0; // the file's start in libav's microseconds
    // Each picture's display time: 40 ms unless Open can guess the stream's frame rate. It is used
    // for drop decisions, end times and pictures with no timestamp.
    std::int64_t frameUs = 40000;
    int width = 0;
    int height = 0;
    DWORD durationMs = 0;
    // Replaced in Open by the mixer's output rate before the thread starts.
    DWORD rate = kOutputRate;
    std::shared_ptr<SoundDevice> device;
    bool audioOut = false;

    // ---- the decoding thread's own
    std::deque<AVPacket*> vPkts, aPkts;
    // The total size of the packets in both deques, compared with kMaxQueuedPacketBytes.
    std::size_t pktBytes = 0;
    bool demuxEof = false;
    // Set once a null packet has been sent to that decoder to drain it at the demuxer's end.
    bool vFlushSent = false, aFlushSent = false;
    bool vDecEnd = false, aDecEnd = false;
    std::int64_t targetUs = 0;   // pictures ending before this are dropped
    std::int64_t audioNext = 0;  // the next sound frame's index at the output rate
    std::int64_t lastPtsUs = -1; // of the last picture decoded
    SwrContext* swr = nullptr;
    // -1 forces PrepareSwr to rebuild the converter (DoSeek sets it).
    int swrFormat = -1;
    AVChannelLayout swrLayout{};
    int swrRate = 0;
    AVFrame* frame = nullptr;
    std::vector<float> converted;

    // ---- shared, under `lock`
    mutable std::mutex lock;
    mutable std::condition_variable wake;  // the decoder waits here
    mutable std::condition_variable ready; // WaitForDecoded waits here
    bool quit = false;
    bool seekPending = false;
    std::int64_t seekUs = 0;
    // Bumped by each Seek; Loop drops a step's output when this changed while it worked unlocked.
    std::uint64_t generation = 0;
    std::deque<QueuedFrame> video;
    bool videoDone = false;
    std::int64_t videoEndUs = 0;
    std::vector<float> audio;
    // Floats before audioHead have been played; (size - head) / 2 is the number of stereo frames
    // left.
    std::size_t audioHead = 0; // in floats
    bool audioDone = false;
    std::int64_t audioEndUs = 0;
    bool running = false;
    // Chooses the position source: frames consumed since baseUs when true, elapsed TimeGetTime
    // since wallStart when false.
    bool audioClock = false;
    std::int64_t baseUs = 0;
    std::uint64_t consumed = 0;
    std::int64_t wallBaseUs = 0;
    DWORD wallStart = 0;
    std::int64_t pausedUs = 0;
    std::int64_t clockSeenUs = 0; // the position a caller last looked at (for the wall clock)
    LONG volume = 0;
    // The linear factor Render applies: VolumeToGain(volume), and 1.0 for the default volume of 0.
    float gain = 1.0f;

    // Serialises use of `converter` between callers of Update, separate from `lock` so a
    // conversion does not hold up the mixer or the decoder.
    std::mutex convertLock;
    av::FrameConverter converter;
    std::thread thread;

    ~Impl() override
    {
        // Runs after the thread has been joined (or was never started), so no lock is needed here.
        ClearQueuesLocked();
        ClearPackets();
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        av_frame_free(&frame);
        avcodec_free_context(&vctx);
        avcodec_free_context(&actx);
        avformat_close_input(&fmt);
    }

    // ---- clock and queues (caller holds the lock)
    std::size_t AudioQueuedLocked() const { return (audio.size() - audioHead) / 2; }

    // With sound, the position is baseUs plus consumed frames in time: 24000 frames at rate 48000
    // add 500000 us. With the wall clock, the millisecond difference is cast to DWORD so that a
    // wrap of the counter still gives the elapsed time.
    std::int64_t PositionUsLocked() const
    {
        if (!running) return pausedUs;
        if (audioClock) return baseUs + static_cast<std::int64_t>(consumed * 1000000ull / rate);
        return wallBaseUs + static_cast<std::int64_t>(static_cast<DWORD>(TimeGetTime() - wallStart)) * 1000;
    }

    void StartClockLocked(std::int64_t at)
    {
        // The sound clock only when there is an output and sound is still queued or still to be
        // decoded; otherwise time runs from now in wall time.
        if (audioOut && !(audioDone && AudioQueuedLocked() == 0)) {
            audioClock = true;
            baseUs = at;
            consumed = 0;
        } else {
            audioClock = false;
            wallBaseUs = at;
            wallStart = TimeGetTime();
        }
    }

    // Where the decoder takes the clock to be: the sound clock is its own to
    // read; the wall clock only its callers read (a test's clock belongs to
    // the test's thread), so it uses the position they last saw.
    std::int64_t DecoderClockLocked() const
    {
        if (running && audioClock) return PositionUsLocked();
        return running ? clockSeenUs : pausedUs;
    }

    // The decoder has caught up: a picture not yet due is queued (or there
    // are no more), and enough sound is queued (or there is no more).
    bool ReadyLocked() const
    {
        // Pictures are caught up when there is no video, its end is reached, or the queue is full
        // and its last picture is not yet due.
        const bool pictures =
            vIndex < 0 || videoDone ||
            (video.size() >= kVideoQueueFrames && video.back().ptsUs > DecoderClockLocked());
        // Half a second of frames: 24000 at rate 48000.
        const bool sound = !audioOut || audioDone || AudioQueuedLocked() >= rate / 2;
        return !seekPending && pictures && sound;
    }

    // The end: both queues are empty, both streams have ended, and the clock has passed the later
    // of their end times.
    bool EndLocked(std::int64_t at) const
    {
        return video.empty() && videoDone && audioDone && AudioQueuedLocked() == 0 &&
               at >= std::max(videoEndUs, audioEndUs);
    }

    // Caller holds `lock` (the destructor calls it once no other thread runs).
    void ClearQueuesLocked()
    {
        for (QueuedFrame& q : video)
            av_frame_free(&q.frame);
        video.clear();
        audio.clear();
        audioHead = 0;
    }

    // The decoding thread's own packet queues; called from DoSeek and the destructor.
    void ClearPackets()
    {
        for (auto* q : {&vPkts, &aPkts}) {
            for (AVPacket* p : *q)
                av_packet_free(&p);
            q->clear();
        }
        pktBytes = 0;
    }

    // ---- sound output: the mixer's thread
    void Render(float* stereo, std::size_t frames, DWORD) override
    {
        // While stopped or on the wall clock nothing is mixed, so consumed, and with it the sound
        // clock, stays put.
        std::lock_guard<std::mutex> guard(lock);
        if (!running || !audioClock) return;
        const std::size_t n = std::min(frames, AudioQueuedLocked());
        // The queued floats are scaled by gain and by 32768 into the mixer's 16-bit sample range,
        // and added to what is already there.
        const float scale = gain * 32768.0f;
        const float* src = audio.data() + audioHead;
        for (std::size_t i = 0; i < 2 * n; ++i)
            stereo[i] += src[i] * scale;
        audioHead += 2 * n;
        consumed += n;
        // Played sound is compacted: cleared when all of it is used, or erased once the head is
        // past 65536 floats and past half the buffer, which keeps the cost of erasing low.
        if (audioHead == audio.size()) {
            audio.clear();
            audioHead = 0;
        } else if (audioHead > (1u << 16) && audioHead > audio.size() / 2) {
            audio.erase(audio.begin(), audio.begin() + static_cast<std::ptrdiff_t>(audioHead));
            audioHead = 0;
        }
        // The mixer wanted more than was left and no more will come, so time goes on from the
        // current position in wall time.
        if (n < frames && audioDone && AudioQueuedLocked() == 0) {
            // The sound has played out: the clock goes on in wall time.
            const std::int64_t at = PositionUsLocked();
            audioClock = false;
            wallBaseUs = at;
            wallStart = TimeGetTime();
        }
        // Room was freed, so the decoder may have work again.
        if (n > 0) wake.notify_one();
    }

    // ---- the decoding thread
    void Loop()
    {
        // `lock` is held except while DoSeek or Perform runs; a pending seek is handled before any
        // other work.
        std::unique_lock<std::mutex> lk(lock);
        while (!quit) {
            if (seekPending) {
                seekPending = false;
                const std::int64_t at = seekUs;
                lk.unlock();
                DoSeek(at);
                lk.lock();
                continue;
            }
            const Work w = ChooseLocked();
            if (w == Work::Retry) continue;
            if (w == Work::None) {
                // Nothing to do: waiters in WaitForDecoded learn that the queues are full, then
                // the thread sleeps until Render, Update, Seek, WaitForDecoded or the destructor
                // notifies it.
                ready.notify_all();
                wake.wait(lk);
                continue;
            }
            // The generation when this step starts, to tell whether a Seek overtook it.
            const std::uint64_t gen = generation;
            lk.unlock();
            Output out;
            Perform(w, out);
            lk.lock();
            if (gen != generation) {
                out.Free(); // a seek came in meanwhile; it resets the decoders
                continue;
            }
            // Only output from the current generation reaches the shared queues.
            Deliver(out);
            ready.notify_all();
        }
    }

    Work ChooseLocked()
    {
        if (video.size() >= kVideoQueueFrames) {
            // Pictures nobody fetched in time: drop them, so that the sound
            // goes on and the decoder catches up with the clock.
            const std::int64_t at = DecoderClockLocked();
            // The front picture is dropped only while the next one is due too, so the newest due
            // picture stays for Update.
            while (video.size() >= 2 && video[1].ptsUs <= at) {
                av_frame_free(&video.front().frame);
                video.pop_front();
            }
        }
        const bool vNeed = vIndex >= 0 && !vDecEnd && video.size() < kVideoQueueFrames;
        const bool aNeed = audioOut && !aDecEnd && AudioQueuedLocked() < rate / 2;
        // Sound comes before pictures so the mixer does not run dry; after the demuxer's end,
        // decoding with no packets drains the decoder.
        if (aNeed && (!aPkts.empty() || demuxEof)) return Work::DecodeAudio;
        if (vNeed && (!vPkts.empty() || demuxEof)) return Work::DecodeVideo;
        if (!(aNeed || vNeed) || demuxEof) return Work::None;
        // Read more only while the undecoded packets stay under the cap.
        if (pktBytes < kMaxQueuedPacketBytes) return Work::Read;
        // The needed stream is starved by the other's packets: play it as ended.
        if (aNeed) {
            aDecEnd = true;
            audioDone = true;
            // The end time follows the frames produced so far: audioNext 96000 at rate 48000 is
            // 2000000 us.
            audioEndUs = audioNext * 1000000 / rate;
        }
        if (vNeed) {
            vDecEnd = true;
            videoDone = true;
        }
        return Work::Retry;
    }

    // Runs under `lock`; end times only grow.
    void Deliver(Output& out)
    {
        for (QueuedFrame& q : out.video)
            video.push_back(q);
        out.video.clear();
        if (!out.audio.empty()) audio.insert(audio.end(), out.audio.begin(), out.audio.end());
        if (out.videoEndUs >= 0) videoEndUs = std::max(videoEndUs, out.videoEndUs);
        if (out.audioEndUs >= 0) audioEndUs = std::max(audioEndUs, out.audioEndUs);
        if (out.videoEnded) videoDone = true;
        if (out.audioEnded) audioDone = true;
    }

    // Runs on the decoding thread without `lock`; Seek has already cleared the shared queues and
    // end state.
    void DoSeek(std::int64_t at)
    {
        ClearPackets();
        demuxEof = false;
        vFlushSent = aFlushSent = false;
        vDecEnd = vIndex < 0;
        aDecEnd = !audioOut;
        // Start well before the target: containers without an index of key
        // frames (MPEG program streams) land on any packet, and the pictures
        // before the next key frame cannot be decoded. What lies before the
        // target is decoded and dropped.
        const std::int64_t ts = std::max<std::int64_t>(0, at - kSeekPrerollUs) + originUs;
        if (!av::SeekBefore(fmt, ts)) {
            // Nowhere to go: nothing more plays.
            demuxEof = true;
        }
        // The decoders drop what they held from before the seek.
        if (vctx) avcodec_flush_buffers(vctx);
        if (actx) avcodec_flush_buffers(actx);
        swr_free(&swr);
        swrFormat = -1;
        targetUs = at;
        // The sound frame due at the target: 2 s at rate 48000 is 96000; TakeSound skips frames
        // before it.
        audioNext = av_rescale(at, rate, 1000000);
        lastPtsUs = -1;
    }

    void Perform(Work w, Output& out)
    {
        // A packet goes to the queue of its stream; packets of any other stream are freed.
        if (w == Work::Read) {
            AVPacket* p = av_packet_alloc();
            if (!p) {
                demuxEof = true;
                return;
            }
            if (av_read_frame(fmt, p) < 0) {
                av_packet_free(&p);
                demuxEof = true; // the end, or a read error: both end the streams
                return;
            }
            if (p->stream_index == vIndex && vIndex >= 0) {
                pktBytes += static_cast<std::size_t>(p->size);
                vPkts.push_back(p);
            } else if (p->stream_index == aIndex && audioOut) {
                pktBytes += static_cast<std::size_t>(p->size);
                aPkts.push_back(p);
            } else {
                av_packet_free(&p);
            }
            return;
        }
        const bool isVideo = w == Work::DecodeVideo;
        AVCodecContext* ctx = isVideo ? vctx : actx;
        auto& pkts = isVideo ? vPkts : aPkts;
        bool& flushSent = isVideo ? vFlushSent : aFlushSent;
        bool& decEnd = isVideo ? vDecEnd : aDecEnd;
        AVPacket* p = nullptr;
        // One packet per step; once the packets are gone, the drain packet is sent a single time.
        if (!pkts.empty()) {
            p = pkts.front();
            pkts.pop_front();
            pktBytes -= static_cast<std::size_t>(p->size);
            avcodec_send_packet(ctx, p); // a damaged packet is skipped
            av_packet_free(&p);
        } else if (!flushSent) {
            avcodec_send_packet(ctx, nullptr);
            flushSent = true;
        }
        int r;
        // Every frame the decoder has ready is taken, and `frame` is unreferenced for reuse after
        // each.
        while ((r = avcodec_receive_frame(ctx, frame)) >= 0) {
            if (isVideo)
                TakePicture(out);
            else
                TakeSound(out);
            av_frame_unref(frame);
        }
        // The stream ends on the decoder's EOF, or when the drain has been sent and no packets
        // remain.
        if (r == AVERROR_EOF || (flushSent && pkts.empty())) {
            decEnd = true;
            if (isVideo)
                out.videoEnded = true;
            else {
                out.audioEnded = true;
                out.audioEndUs = audioNext * 1000000 / rate;
            }
        }
    }

    void TakePicture(Output& out)
    {
        // A frame with no timestamp follows the last picture by frameUs; the first one without a
        // timestamp is taken as 0.
        const std::int64_t pts = frame->best_effort_timestamp;
        std::int64_t us;
        if (pts != AV_NOPTS_VALUE)
            us = av_rescale_q(pts, fmt->streams[vIndex]->time_base, AV_TIME_BASE_Q) - originUs;
        else
            us = lastPtsUs >= 0 ? lastPtsUs + frameUs : 0;
        lastPtsUs = us;
        // A picture ending at or before the target is dropped: with a target of 2000000 and
        // frameUs 40000, a picture at 1960000 goes, and one at 1980000 stays because it is due at
        // the target.
        if (us + frameUs <= targetUs) return; // before the seek's target
        AVFrame* keep = av_frame_alloc();
        if (!keep) return;
        // The reference moves to `keep`, so `frame` is free for the next receive.
        av_frame_move_ref(keep, frame);
        out.video.push_back({keep, us});
        out.videoEndUs = std::max(out.videoEndUs, us + frameUs);
    }

    bool PrepareSwr()
    {
        // The converter is reused while the input's format, rate and layout stay the same.
        if (swr && swrFormat == frame->format && swrRate == frame->sample_rate &&
            av_channel_layout_compare(&swrLayout, &frame->ch_layout) == 0)
            return true;
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        AVChannelLayout in{};
        // A layout with no channel order is replaced by the default layout for its channel count.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, frame->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
            return false;
        AVChannelLayout stereo{};
        av_channel_layout_default(&stereo, 2);
        // Converts to float stereo at the mixer's rate.
        const int r =
            swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(rate), &in,
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&stereo);
        av_channel_layout_uninit(&in);
        if (r < 0 || !swr || swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        // The frame's own layout is stored, so the comparison above matches the next frame.
        av_channel_layout_copy(&swrLayout, &frame->ch_layout);
        swrFormat = frame->format;
        swrRate = frame->sample_rate;
        return true;
    }

    void TakeSound(Output& out)
    {
        if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0 ||
            !PrepareSwr())
            return;
        // An upper bound on the output frames, two floats each.
        const int room = swr_get_out_samples(swr, frame->nb_samples);
        if (room <= 0) return;
        converted.resize(2 * static_cast<std::size_t>(room));
        std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(converted.data());
        const int got = swr_convert(swr, &dst, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                    frame->nb_samples);
        if (got <= 0) return;
        std::int64_t skip = 0;
        const std::int64_t pts = frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
            // Keep the sound on its timestamps: fill small gaps with silence,
            // drop what lies before the expected frame (after a seek, the part
            // before the target). Jumps over two seconds are taken as they come.
            const std::int64_t us =
                av_rescale_q(pts, fmt->streams[aIndex]->time_base, AV_TIME_BASE_Q) - originUs;
            const std::int64_t first = av_rescale(us, rate, 1000000);
            const std::int64_t delta = first - audioNext;
            const std::int64_t limit = 2 * static_cast<std::int64_t>(rate);
            // At rate 48000 a gap over 240 frames (5 ms) and up to 96000 frames (2 s) is filled: a
            // gap of 1000 frames puts 1000 silent frames first. A delta of -500 skips the first
            // 500 converted frames.
            if (delta > static_cast<std::int64_t>(rate / 200) && delta <= limit) {
                out.audio.insert(out.audio.end(), 2 * static_cast<std::size_t>(delta), 0.0f);
                audioNext += delta;
            } else if (delta < 0 && delta >= -limit) {
                skip = std::min<std::int64_t>(-delta, got);
            }
        }
        out.audio.insert(out.audio.end(), converted.begin() + 2 * skip, converted.begin() + 2 * got);
        // audioNext counts every frame handed on, silence included.
        audioNext += got - skip;
    }
};

std::unique_ptr<MoviePlayer> MoviePlayer::Open(const std::string& path, std::string* error)
{
    // Shared, because the mixer holds the same Impl as a source.
    auto impl = std::make_shared<Impl>();
    Impl& s = *impl;
    s.fmt = av::OpenLocalInput(path, error);
    if (!s.fmt) return nullptr;
    s.frame = av_frame_alloc();
    if (!s.frame) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    s.vIndex = av_find_best_stream(s.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.vIndex >= 0) {
        AVStream* st = s.fmt->streams[s.vIndex];
        s.vctx = av::OpenDecoder(s.fmt, s.vIndex);
        s.width = st->codecpar->width;
        s.height = st->codecpar->height;
        // Video is dropped, and the movie is treated as having none, when its decoder fails or its
        // size is not positive.
        if (!s.vctx || s.width <= 0 || s.height <= 0) {
            avcodec_free_context(&s.vctx);
            s.vIndex = -1;
            s.width = s.height = 0;
        } else {
            const AVRational fr = av_guess_frame_rate(s.fmt, st, nullptr);
            if (fr.num > 0 && fr.den > 0)
                s.frameUs = std::max<std::int64_t>(1, av_rescale(1000000, fr.den, fr.num));
        }
    }
    s.aIndex = av_find_best_stream(s.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (s.aIndex >= 0) {
        s.actx = av::OpenDecoder(s.fmt, s.aIndex);
        if (!s.actx) s.aIndex = -1;
    }
    if (s.vIndex < 0 && s.aIndex < 0) {
        if (error) *error = "no decodable video or audio stream";
        return nullptr;
    }
    if (s.aIndex >= 0) {
        AudioResult r = AudioResult::Failed;
        s.device = SoundDevice::Create(&r);
        s.audioOut = s.device && s.device->Initialize() == AudioResult::Ok;
        // Without a sound output the audio decoder is freed and the movie plays silently.
        if (!s.audioOut) {
            s.device.reset();
            avcodec_free_context(&s.actx);
        }
    }
    // Streams not being played are discarded by the demuxer.
    for (unsigned i = 0; i < s.fmt->nb_streams; ++i)
        if (static_cast<int>(i) != s.vIndex && !(static_cast<int>(i) == s.aIndex && s.audioOut))
            s.fmt->streams[i]->discard = AVDISCARD_ALL;
    s.originUs = s.fmt->start_time != AV_NOPTS_VALUE ? s.fmt->start_time : 0;
    if (s.fmt->duration != AV_NOPTS_VALUE && s.fmt->duration > 0)
        s.durationMs = static_cast<DWORD>(std::min<std::int64_t>(s.fmt->duration / 1000, 0xFFFFFFFF));
    s.rate = SharedMixer().OutputRate();
    // A missing stream counts as already ended, so ReadyLocked and EndLocked do not wait for it.
    s.videoDone = s.vDecEnd = s.vIndex < 0;
    s.audioDone = s.aDecEnd = !s.audioOut;
    // Started last, because the thread reads the fixed fields without `lock`; `s` stays valid
    // because the player holds `impl` until the join.
    s.thread = std::thread([&s] { s.Loop(); });
    std::unique_ptr<MoviePlayer> player(new MoviePlayer());
    player->m_impl = impl;
    if (s.audioOut) SharedMixer().AddSource(MixerLine::Wave, impl);
    return player;
}

MoviePlayer::~MoviePlayer()
{
    // Leave the mixer first, so Render is no longer called, then stop and join the thread.
    SharedMixer().RemoveSource(m_impl.get());
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        m_impl->quit = true;
    }
    m_impl->wake.notify_all();
    m_impl->thread.join();
}

bool MoviePlayer::HasVideo() const
{
    return m_impl->vIndex >= 0;
}
bool MoviePlayer::HasAudio() const
{
    return m_impl->audioOut;
}
int MoviePlayer::Width() const
{
    return m_impl->width;
}
int MoviePlayer::Height() const
{
    return m_impl->height;
}
DWORD MoviePlayer::DurationMs() const
{
    return m_impl->durationMs;
}

void MoviePlayer::Run()
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // A second Run keeps the running clock.
    if (m_impl->running) return;
    m_impl->running = true;
    m_impl->StartClockLocked(m_impl->pausedUs);
}

void MoviePlayer::Stop()
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    if (!m_impl->running) return;
    // Freezes the clock at its current value; Run restarts from it.
    m_impl->pausedUs = m_impl->PositionUsLocked();
    m_impl->running = false;
}

bool MoviePlayer::IsRunning() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->running;
}

bool MoviePlayer::Seek(DWORD ms)
{
    Impl& s = *m_impl;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.durationMs > 0) ms = std::min(ms, s.durationMs);
        const std::int64_t at = static_cast<std::int64_t>(ms) * 1000;
        // A stopped player asked for the millisecond it already holds, with no seek pending, keeps
        // its queues.
        if (!s.running && !s.seekPending && s.pausedUs / 1000 == static_cast<std::int64_t>(ms)) return true;
        s.ClearQueuesLocked();
        s.videoDone = s.vIndex < 0;
        s.audioDone = !s.audioOut;
        s.videoEndUs = s.audioEndUs = 0;
        s.seekPending = true;
        s.seekUs = at;
        // Makes the decoder throw away any step it is now performing.
        ++s.generation;
        s.pausedUs = at;
        // The clock restarts at the target; with sound, consumed starts again from 0.
        if (s.running) s.StartClockLocked(at);
    }
    s.wake.notify_all();
    return true;
}

DWORD MoviePlayer::PositionMs() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return static_cast<DWORD>(std::clamp<std::int64_t>(m_impl->PositionUsLocked() / 1000, 0, 0xFFFFFFFF));
}

MovieUpdate MoviePlayer::Update(const FrameTarget& target)
{
    Impl& s = *m_impl;
    // The format and size checks need no lock: those fields are fixed after Open.
    if (s.vIndex >= 0 &&
        (!IsMovieFrameFormat(target.format) || target.width != s.width || target.height != s.height))
        return MovieUpdate::Failed;
    AVFrame* take = nullptr;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.running) return MovieUpdate::NotRunning;
        const std::int64_t at = s.PositionUsLocked();
        // Lets the decoder judge the wall clock by what callers last saw.
        s.clockSeenUs = at;
        // Older due pictures are freed, and only the newest due one is kept.
        while (!s.video.empty() && s.video.front().ptsUs <= at) {
            av_frame_free(&take);
            take = s.video.front().frame;
            s.video.pop_front();
        }
        if (!take) return s.EndLocked(at) ? MovieUpdate::EndOfStream : MovieUpdate::SameFrame;
    }
    // A slot in the picture queue is free, so the decoder may go on.
    s.wake.notify_one();
    bool ok;
    {
        std::lock_guard<std::mutex> guard(s.convertLock);
        // The conversion runs outside `lock`, so the mixer and the decoder go on meanwhile.
        ok = s.converter.Convert(take, target);
    }
    av_frame_free(&take);
    return ok ? MovieUpdate::NewFrame : MovieUpdate::Failed;
}

bool MoviePlayer::AtEnd() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->EndLocked(m_impl->PositionUsLocked());
}

bool MoviePlayer::SetVolume(LONG volume)
{
    if (volume < kVolumeSilent || volume > kVolumeFull) return false;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->volume = volume;
    m_impl->gain = static_cast<float>(VolumeToGain(volume));
    return true;
}

LONG MoviePlayer::GetVolume() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->volume;
}

bool MoviePlayer::WaitForDecoded(DWORD timeoutMs) const
{
    Impl& s = *m_impl;
    std::unique_lock<std::mutex> lk(s.lock);
    // Publishes the position and wakes the decoder, so it judges readiness against the current
    // clock before the wait on `ready`.
    s.clockSeenUs = s.PositionUsLocked();
    s.wake.notify_all();
    return s.ready.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] { return s.ReadyLocked(); });
}

} // namespace platform
