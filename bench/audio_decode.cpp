// Decoding speed (the "x_realtime" counter: seconds of sound decoded per
// second) of ten seconds of stereo pink noise: MP3 at 128 kbit/s and IMA
// ADPCM through the stream converter, and MP3 through the whole-file decoder,
// each against libavcodec (and libavformat) driven directly on the same data.
// The fixtures are made at start-up with sox and ffmpeg.
#include "support/RatioMain.h"

#include "platform/audio/AudioFileDecoder.h"
#include "platform/audio/StreamConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Matches the ten seconds sox synthesises. It is the x_realtime numerator, and it sizes output
// buffers for twelve seconds (times 1.2) so that decoder overrun has room.
constexpr double kSeconds = 10.0;

// Built once by Fixtures. It holds the MP3 both as a path, for the file decoder and libavformat,
// and as bytes, for the stream paths. It holds the IMA file split into its parsed format and its
// raw data chunk.
struct Data
{
    std::string dir;
    std::string mp3File;
    std::vector<BYTE> mp3;
    platform::WaveFormat imaFormat;
    std::vector<BYTE> ima;
    bool ok = false;
};

// Reads the whole file. A missing file leaves the stream failed, so the range is empty and the
// result is an empty vector.
std::vector<BYTE> Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const Data& Fixtures()
{
    // A function-local static set by a lambda, so sox and ffmpeg run only once per process, the
    // first time any benchmark asks for the data.
    static Data d = [] {
        Data x;
        x.dir = (std::filesystem::temp_directory_path() / "vmo-bench-audio").string();
        std::filesystem::create_directories(x.dir);
        const std::string src = x.dir + "/src.wav";
        x.mp3File = x.dir + "/noise.mp3";
        const std::string ima = x.dir + "/noise-ima.wav";
        // std::system runs each command through the shell, which makes this redirection hide the
        // tools' output.
        const std::string quiet = " >/dev/null 2>&1";
        // The && chain stops at the first failing command. The ffmpeg flags leave out the Xing
        // header and the ID3v2 tag, so the MP3 bytes are bare audio frames from the start.
        bool made =
            std::system(
                ("sox -n -r 44100 -c 2 -b 16 '" + src + "' synth 10 pinknoise gain -10" + quiet).c_str()) ==
                0 &&
            std::system(("ffmpeg -y -i '" + src +
                         "' -c:a libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0 '" + x.mp3File + "'" +
                         quiet)
                            .c_str()) == 0 &&
            std::system(("ffmpeg -y -i '" + src + "' -c:a adpcm_ima_wav '" + ima + "'" + quiet).c_str()) == 0;
        // On failure the vectors stay empty and ok stays false.
        if (!made) return x;
        x.mp3 = Slurp(x.mp3File);
        const auto wav = Slurp(ima);
        // The "fmt " and "data" chunks of the WAVE file.
        std::size_t at = 12;
        // Walks the RIFF chunks after the 12-byte "RIFF", size, "WAVE" header. Each chunk is a
        // 4-byte id, then a 4-byte size, then the body; the loop needs the full 8-byte chunk
        // header to go on.
        while (at + 8 <= wav.size()) {
            std::uint32_t n;
            std::memcpy(&n, &wav[at + 4], 4);
            const std::size_t body = at + 8;
            // Clamps a size that runs past the file's end, so a truncated chunk is read only up to
            // the last byte.
            n = static_cast<std::uint32_t>(std::min<std::size_t>(n, wav.size() - body));
            if (std::memcmp(&wav[at], "fmt ", 4) == 0) platform::ParseWaveFormat(&wav[body], n, &x.imaFormat);
            if (std::memcmp(&wav[at], "data", 4) == 0)
                x.ima.assign(wav.begin() + body, wav.begin() + body + n);
            // Chunk bodies are padded to even length. A 21-byte body is followed by one pad byte,
            // so the next chunk starts at body + 22.
            at = body + n + (n & 1);
        }
        x.ok = !x.mp3.empty() && !x.ima.empty();
        return x;
    }();
    return d;
}

// kIsIterationInvariantRate multiplies 10 s by the iteration count and divides by elapsed time. An
// iteration taking 50 ms reads as 200 times real time.
void Realtime(benchmark::State& state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// The converter is opened anew in each iteration, so its setup is timed, as is the context setup
// inside Convert_ref's loop. The output buffer is 1.2 times ten seconds at the suggested PCM
// format's byte rate.
void Convert_ours(benchmark::State& state, const platform::WaveFormat& format, const std::vector<BYTE>& data)
{
    platform::WaveFormat pcm;
    platform::StreamConverter::SuggestFormat(format, &pcm);
    std::vector<BYTE> out(static_cast<std::size_t>(kSeconds * 1.2 * pcm.avgBytesPerSec));
    for (auto _ : state) {
        std::unique_ptr<platform::StreamConverter> c;
        platform::StreamConverter::Open(format, pcm, &c);
        DWORD used = 0, produced = 0;
        c->Convert(data.data(), static_cast<DWORD>(data.size()), out.data(), static_cast<DWORD>(out.size()),
                   &used, &produced);
        benchmark::DoNotOptimize(produced);
    }
    Realtime(state);
}

// libavcodec alone: frames found by its parser (MP3) or cut by block size
// (ADPCM), decoded, interleaved to 16 bits with a plain loop.
void Convert_ref(benchmark::State& state, AVCodecID id, const platform::WaveFormat& format,
                 const std::vector<BYTE>& data)
{
    // libavcodec needs AV_INPUT_BUFFER_PADDING_SIZE zeroed bytes past the input end, because
    // decoders and parsers may read beyond it. Lengths still come from data.size().
    std::vector<BYTE> padded(data);
    padded.resize(data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::vector<std::int16_t> out(
        static_cast<std::size_t>(kSeconds * 1.2 * format.samplesPerSec * format.channels));
    for (auto _ : state) {
        const AVCodec* codec = avcodec_find_decoder(id);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        ctx->sample_rate = static_cast<int>(format.samplesPerSec);
        av_channel_layout_default(&ctx->ch_layout, format.channels);
        ctx->block_align = format.blockAlign;
        ctx->bits_per_coded_sample = format.bitsPerSample;
        avcodec_open2(ctx, codec, nullptr);
        // Only MP3 needs a parser to find frame boundaries in the byte stream. ADPCM is cut at the
        // block alignment instead.
        AVCodecParserContext* parser = id == AV_CODEC_ID_MP3 ? av_parser_init(id) : nullptr;
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        std::size_t n = 0;
        // Pulls every frame ready after a send. Planar float, as the MP3 decoder gives, is scaled
        // by 32768, clamped and rounded, so 0.5 becomes 16384 and 1.0 is clamped to 32767. Any
        // other sample format is read as planar 16-bit.
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) >= 0) {
                const int ch = frame->ch_layout.nb_channels;
                // Stops storing once the buffer is full, but decoding and draining go on.
                for (int i = 0; i < frame->nb_samples && n + ch <= out.size(); ++i)
                    for (int c = 0; c < ch; ++c) {
                        if (frame->format == AV_SAMPLE_FMT_FLTP) {
                            const float v =
                                reinterpret_cast<const float*>(frame->extended_data[c])[i] * 32768.0f;
                            out[n++] = static_cast<std::int16_t>(
                                std::lrint(std::fmax(-32768.0f, std::fmin(32767.0f, v))));
                        } else {
                            out[n++] = reinterpret_cast<const std::int16_t*>(frame->extended_data[c])[i];
                        }
                    }
                av_frame_unref(frame);
            }
        };
        std::size_t at = 0;
        while (at < data.size()) {
            if (parser) {
                // Returns the bytes consumed. The packet is filled only once a whole frame has
                // been assembled and has size 0 otherwise, hence the size check before sending.
                int len =
                    av_parser_parse2(parser, ctx, &pkt->data, &pkt->size, padded.data() + at,
                                     static_cast<int>(data.size() - at), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
                at += static_cast<std::size_t>(len);
            } else {
                pkt->data = padded.data() + at;
                // The final block may be shorter than blockAlign, so the size is the smaller of
                // the two.
                pkt->size = static_cast<int>(std::min<std::size_t>(format.blockAlign, data.size() - at));
                at += static_cast<std::size_t>(pkt->size);
            }
            if (pkt->size > 0 && avcodec_send_packet(ctx, pkt) >= 0) drain();
        }
        pkt->data = nullptr;
        pkt->size = 0;
        benchmark::DoNotOptimize(n);
        av_frame_free(&frame);
        pkt->data = nullptr;
        av_packet_free(&pkt);
        if (parser) av_parser_close(parser);
        avcodec_free_context(&ctx);
    }
    Realtime(state);
}

// Stereo at 44,100 Hz as sox makes it. 16000 bytes per second equals the 128 kbit/s given to the
// encoder.
platform::WaveFormat Mp3Format()
{
    platform::WaveFormat f;
    f.formatTag = platform::kFormatMpegLayer3;
    f.channels = 2;
    f.samplesPerSec = 44100;
    f.avgBytesPerSec = 16000;
    f.blockAlign = 1;
    return f;
}

void Mp3_ours(benchmark::State& state)
{
    Convert_ours(state, Mp3Format(), Fixtures().mp3);
}
void Mp3_ref(benchmark::State& state)
{
    Convert_ref(state, AV_CODEC_ID_MP3, Mp3Format(), Fixtures().mp3);
}
void Ima_ours(benchmark::State& state)
{
    Convert_ours(state, Fixtures().imaFormat, Fixtures().ima);
}
void Ima_ref(benchmark::State& state)
{
    Convert_ref(state, AV_CODEC_ID_ADPCM_IMA_WAV, Fixtures().imaFormat, Fixtures().ima);
}

// Opens the file by path in each iteration and reads 64 KiB at a time until Read returns 0. The
// total counts bytes.
void File_ours(benchmark::State& state)
{
    std::vector<BYTE> buffer(1 << 16);
    for (auto _ : state) {
        auto d = platform::AudioFileDecoder::Open(Fixtures().mp3File, nullptr);
        std::size_t total = 0;
        while (DWORD n = d->Read(buffer.data(), static_cast<DWORD>(buffer.size())))
            total += n;
        benchmark::DoNotOptimize(total);
    }
    Realtime(state);
}

// Demuxes with libavformat and decodes only the best audio stream's packets. The interleave
// assumes two planar float channels, which the stereo MP3 fixture gives. Each frame is written
// from the start of the 32,768-value buffer, and the total counts 16-bit values.
void File_ref(benchmark::State& state)
{
    std::vector<std::int16_t> out(1 << 15);
    for (auto _ : state) {
        AVFormatContext* fmt = nullptr;
        avformat_open_input(&fmt, Fixtures().mp3File.c_str(), nullptr, nullptr);
        avformat_find_stream_info(fmt, nullptr);
        const AVCodec* codec = nullptr;
        const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar);
        avcodec_open2(ctx, codec, nullptr);
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        std::size_t total = 0;
        while (av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) >= 0) {
                while (avcodec_receive_frame(ctx, frame) >= 0) {
                    std::size_t n = 0;
                    for (int i = 0; i < frame->nb_samples && n + 2 <= out.size(); ++i)
                        for (int c = 0; c < 2; ++c) {
                            const float v =
                                reinterpret_cast<const float*>(frame->extended_data[c])[i] * 32768.0f;
                            out[n++] = static_cast<std::int16_t>(
                                std::lrint(std::fmax(-32768.0f, std::fmin(32767.0f, v))));
                        }
                    total += n;
                    av_frame_unref(frame);
                }
            }
            // Every packet read is released, whichever stream it came from.
            av_packet_unref(pkt);
        }
        benchmark::DoNotOptimize(total);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
    Realtime(state);
}

} // namespace

// Milliseconds suit ten-second decodes. Each ours/ref pair runs on the same fixture.
BENCHMARK(Mp3_ours)->Name("decode_mp3_128k_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Mp3_ref)->Name("decode_mp3_128k_10s/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Ima_ours)->Name("decode_ima_adpcm_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Ima_ref)->Name("decode_ima_adpcm_10s/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(File_ours)->Name("decode_mp3_file_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(File_ref)->Name("decode_mp3_file_10s/ref")->Unit(benchmark::kMillisecond);

VMO_BENCH_MAIN()
