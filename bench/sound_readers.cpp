// Decoding speed of the kit's PCM readers (the "x_realtime" counter: seconds
// of sound decoded per second) on ten seconds of 44.1 kHz stereo pink noise,
// MP3 at 128 kbit/s and IMA ADPCM WAVE: the converting reader (the MP3 reader
// or the WAVE reader under the stream converter) and the media-decoder
// reader, each against libavformat + libavcodec decoding the same file
// directly. Both sides read the whole file in 64 KiB requests. The fixtures
// are made at start-up with sox and ffmpeg.
#include "support/RatioMain.h"

#include "log/CErrorLog.h"
#include "platform/files/FileSystem.h"
#include "log/CErrorLog.h"
#include "platform/files/FileSystem.h"
#include "sound/ztACMtoPCM.h"
#include "sound/ztDirectShowAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Length in seconds of each fixture, matching "synth 10" in the sox command; Realtime reports it
// as the sound decoded per iteration, so the two must agree.
constexpr double kSeconds = 10.0;
// Request size of 65536 bytes; Reader_ref buffers kRequest / 2 = 32768 16-bit samples, so both
// sides hand out the same byte count per request.
constexpr DWORD kRequest = 1 << 16;

// Paths of the two encoded fixtures, and whether every command that makes them exited with status
// 0.
struct Data
{
    std::string mp3;
    std::string ima;
    bool ok = false;
};

// Builds the fixtures once, on the first call, through a function-local static; later calls return
// the same Data. The && chain stops at the first command that fails, which leaves ok false, and
// every benchmark then skips with an error.
const Data& Fixtures()
{
    static Data d = [] {
        Data x;
        const std::string dir = (std::filesystem::temp_directory_path() / "vmo-bench-sound").string();
        std::filesystem::create_directories(dir);
        const std::string src = dir + "/src.wav";
        x.mp3 = dir + "/noise.mp3";
        x.ima = dir + "/noise-ima.wav";
        const std::string quiet = " >/dev/null 2>&1";
        x.ok =
            std::system(
                ("sox -n -r 44100 -c 2 -b 16 '" + src + "' synth 10 pinknoise gain -10" + quiet).c_str()) ==
                0 &&
            std::system(
                ("ffmpeg -y -i '" + src + "' -c:a libmp3lame -b:a 128k '" + x.mp3 + "'" + quiet).c_str()) ==
                0 &&
            std::system(("ffmpeg -y -i '" + src + "' -c:a adpcm_ima_wav '" + x.ima + "'" + quiet).c_str()) ==
                0;
        Err.SetMode(0);
        return x;
    }();
    return d;
}

// kIsIterationInvariantRate multiplies the value by the iteration count and divides by the elapsed
// time; for example, 100 iterations in 2 s gives 10 * 100 / 2 = 500 seconds of sound per second.
void Realtime(benchmark::State& state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

template <class Make> void Reader_ours(benchmark::State& state, const std::string& file, Make make)
{
    if (!Fixtures().ok) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    // The kit readers are given the path converted by SystemToKitPath, while Reader_ref opens the
    // system path directly.
    const std::string name = platform::SystemToKitPath(file);
    std::vector<BYTE> buffer(kRequest);
    for (auto _ : state) {
        // A new reader is made, opened and released in every iteration, so opening and header
        // parsing are part of each timed run.
        zeltLib::IztPCMstream* reader = make();
        reader->Open(name.c_str());
        reader->SetLoop(false);
        // As a whole-file load does: the reader's own size, then its bytes.
        const DWORD size = reader->GetDataSize();
        std::size_t total = 0;
        // Reads stop at the reader's own reported size, or earlier when a read returns 0. Each
        // request is capped at the bytes still missing; for example, 70000 bytes left gives a
        // 65536-byte request and then one of 4464.
        while (total < size) {
            const DWORD got =
                reader->Read(buffer.data(), std::min<DWORD>(kRequest, static_cast<DWORD>(size - total)));
            if (got == 0) break;
            total += got;
        }
        // Keeps the compiler from discarding the read loop, whose result is otherwise unused.
        benchmark::DoNotOptimize(total);
        reader->Release();
    }
    Realtime(state);
}

// Scales a float sample to 16 bits and clamps it to the int16 range before rounding; 1.0 becomes
// 32768, which is clamped to 32767, and -1.0 becomes -32768.
std::int16_t ToS16(float v)
{
    return static_cast<std::int16_t>(std::lrint(std::fmax(-32768.0f, std::fmin(32767.0f, v * 32768.0f))));
}

// libavformat + libavcodec on the file, frames interleaved to 16 bits with a
// plain loop, handed out in requests of the same size.
void Reader_ref(benchmark::State& state, const std::string& file)
{
    if (!Fixtures().ok) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    std::vector<std::int16_t> out(kRequest / 2);
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        avformat_open_input(&fmt, file.c_str(), nullptr, nullptr);
        avformat_find_stream_info(fmt, nullptr);
        const AVCodec* codec = nullptr;
        const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
        avcodec_open2(ctx, codec, nullptr);
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        std::size_t n = 0, total = 0;
        // Packets of other streams are skipped. After each packet the decoder accepts, the inner
        // loop drains every frame it can return before the next packet is read.
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) >= 0) {
                while (avcodec_receive_frame(ctx, frame) >= 0) {
                    const int ch = frame->ch_layout.nb_channels;
                    for (int i = 0; i < frame->nb_samples; ++i)
                        for (int c = 0; c < ch; ++c) {
                            // Planar float samples go through ToS16, and planar 16-bit samples are
                            // read from each channel's plane. Any other format is read as
                            // interleaved 16-bit samples from data[0].
                            switch (frame->format) {
                            case AV_SAMPLE_FMT_FLTP:
                                out[n++] = ToS16(reinterpret_cast<const float*>(frame->extended_data[c])[i]);
                                break;
                            case AV_SAMPLE_FMT_S16P:
                                out[n++] = reinterpret_cast<const std::int16_t*>(frame->extended_data[c])[i];
                                break;
                            default:
                                out[n++] = reinterpret_cast<const std::int16_t*>(frame->data[0])[i * ch + c];
                                break;
                            }
                            // A full buffer of 32768 samples counts as one handed-out 64 KiB
                            // request, and n restarts at 0.
                            if (n == out.size()) {
                                total += n;
                                n = 0;
                                benchmark::DoNotOptimize(out.data());
                            }
                        }
                    av_frame_unref(frame);
                }
            }
            av_packet_unref(pkt);
        }
        // Adds the samples of the last, partly filled request; total counts samples, not bytes.
        total += n;
        benchmark::DoNotOptimize(total);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
    Realtime(state);
}

// Converter and Media are the factories passed to Reader_ours, which opens each reader they return
// and releases it afterwards.
zeltLib::IztPCMstream* Converter()
{
    return new zeltLib::ztACMtoPCM();
}
zeltLib::IztPCMstream* Media()
{
    return zeltLib::ztDirectShowAudio::Create();
}

void Mp3Converter_ours(benchmark::State& s)
{
    Reader_ours(s, Fixtures().mp3, Converter);
}
void Mp3Media_ours(benchmark::State& s)
{
    Reader_ours(s, Fixtures().mp3, Media);
}
void ImaConverter_ours(benchmark::State& s)
{
    Reader_ours(s, Fixtures().ima, Converter);
}
void ImaMedia_ours(benchmark::State& s)
{
    Reader_ours(s, Fixtures().ima, Media);
}
void Mp3_ref(benchmark::State& s)
{
    Reader_ref(s, Fixtures().mp3);
}
void Ima_ref(benchmark::State& s)
{
    Reader_ref(s, Fixtures().ima);
}

} // namespace

// Each job pairs one kit reader with the libav reference on the same file. Mp3_ref and Ima_ref are
// registered under both the converter and media job names, so RatioReporter finds a /ref for each
// /ours.
BENCHMARK(Mp3Converter_ours)->Name("reader_mp3_converter_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3_ref)->Name("reader_mp3_converter_10s/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3Media_ours)->Name("reader_mp3_media_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3_ref)->Name("reader_mp3_media_10s/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(ImaConverter_ours)->Name("reader_ima_converter_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Ima_ref)->Name("reader_ima_converter_10s/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(ImaMedia_ours)->Name("reader_ima_media_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Ima_ref)->Name("reader_ima_media_10s/ref")->Unit(benchmark::kMillisecond);

// Expands to the shared main, which runs the benchmarks and prints the ours/ref ratio of each job.
VMO_BENCH_MAIN()
