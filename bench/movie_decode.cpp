// Movie pictures decoded and converted into a plane, per picture (the
// "time_per_frame" counter, in seconds), at 640x480 into the 565 and 32-bit layouts: our
// sample-access reader against libavformat + libavcodec + sws_scale driven
// directly on the same file. Each iteration opens the file and goes through
// all of its pictures. The fixture (4 s of ffmpeg's test pattern at 25 fps,
// MPEG-1) is made at start-up with ffmpeg.
#include "support/RatioMain.h"

#include "platform/movie/MovieFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The same size as the fixture, so the conversion never scales.
constexpr int kWidth = 640, kHeight = 480;

// Holds the fixture path and its picture count; frames stays 0 when the fixture could not be made
// or read.
struct Data
{
    std::string file;
    int frames = 0;
};

const Data& Fixture()
{
    // The lambda runs once, on the first call, and later calls return the cached result.
    static Data d = [] {
        Data x;
        const auto dir = std::filesystem::temp_directory_path() / "vmo-bench-movie";
        std::filesystem::create_directories(dir);
        x.file = (dir / "pattern640.mpg").string();
        // Makes 4 s at 25 fps (640 x 480) with ffmpeg's output thrown away; the path is
        // single-quoted for the shell.
        const std::string cmd =
            "ffmpeg -y -f lavfi -i testsrc2=s=640x480:r=25:d=4 -c:v mpeg1video -b:v 4M -f mpeg '" + x.file +
            "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return x;
        auto f = platform::MovieFile::Open(x.file, nullptr);
        // Both sides use this picture count, read through our reader.
        if (f) x.frames = f->VideoInfo().length;
        return x;
    }();
    return d;
}

// With both flags, the counter is elapsed time / (iterations × frames); e.g. 100 pictures in 0.5 s
// per iteration gives 0.005 s.
void PerFrame(benchmark::State& state, int frames)
{
    state.counters["time_per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Ours(benchmark::State& state, const platform::PixelFormat& format)
{
    const Data& d = Fixture();
    if (d.frames <= 0) {
        state.SkipWithError("no fixture (ffmpeg missing?)");
        return;
    }
    // The plane is packed, with a pitch of exactly width × bytes per pixel, the same as the
    // reference plane.
    std::vector<BYTE> plane(static_cast<std::size_t>(kWidth) * kHeight * platform::BytesPerPixel(format));
    platform::FrameTarget t{plane.data(), kWidth * platform::BytesPerPixel(format), kWidth, kHeight, format};
    for (auto _ : state) {
        // The file is reopened each iteration, matching the reference, which also pays its open
        // cost.
        auto file = platform::MovieFile::Open(d.file, nullptr);
        for (LONG n = 0; n < d.frames; ++n)
            file->DecodeFrame(n, t);
        benchmark::DoNotOptimize(plane.data());
    }
    PerFrame(state, d.frames);
}

void Ref(benchmark::State& state, AVPixelFormat dstFormat, int bytes)
{
    const Data& d = Fixture();
    if (d.frames <= 0) {
        state.SkipWithError("no fixture (ffmpeg missing?)");
        return;
    }
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(kWidth) * kHeight * bytes);
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        avformat_open_input(&fmt, d.file.c_str(), nullptr, nullptr);
        avformat_find_stream_info(fmt, nullptr);
        const AVCodec* codec = nullptr;
        const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
        // One decoding thread on the reference side.
        ctx->thread_count = 1;
        avcodec_open2(ctx, codec, nullptr);
        SwsContext* sws = nullptr;
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        std::uint8_t* dst[4] = {plane.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {kWidth * bytes, 0, 0, 0};
        // Takes every frame the decoder has ready and converts each one into the same plane,
        // overwriting the last.
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) >= 0) {
                // Makes the scaler on the first frame (sws is null) and reuses it while the size
                // and formats stay the same.
                sws = sws_getCachedContext(sws, frame->width, frame->height,
                                           static_cast<AVPixelFormat>(frame->format), kWidth, kHeight,
                                           dstFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(fmt, pkt) >= 0) {
            // Packets of other streams are dropped unsent.
            if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) >= 0) drain();
            av_packet_unref(pkt);
        }
        // A null packet puts the decoder into draining, so the final drain collects the frames it
        // still holds.
        avcodec_send_packet(ctx, nullptr);
        drain();
        benchmark::DoNotOptimize(plane.data());
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
    PerFrame(state, d.frames);
}

void To565_ours(benchmark::State& state)
{
    Ours(state, platform::kFormat565);
}
void To565_ref(benchmark::State& state)
{
    // bytes must match the size of dstFormat: 2 for RGB565LE, 4 for BGR0.
    Ref(state, AV_PIX_FMT_RGB565LE, 2);
}
void To32_ours(benchmark::State& state)
{
    Ours(state, platform::kFormatBgrx32);
}
void To32_ref(benchmark::State& state)
{
    Ref(state, AV_PIX_FMT_BGR0, 4);
}

} // namespace

BENCHMARK(To565_ours)->Name("movie_640x480_to_565/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(To565_ref)->Name("movie_640x480_to_565/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(To32_ours)->Name("movie_640x480_to_bgrx32/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(To32_ref)->Name("movie_640x480_to_bgrx32/ref")->Unit(benchmark::kMillisecond);

VMO_BENCH_MAIN()
