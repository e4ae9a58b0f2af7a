/*
 * Decodes compressed WAVE sample data to 16-bit PCM through libavcodec. Open checks the source
 * format, works out how many source bytes make a block and how much PCM it gives (or, for MPEG,
 * estimates per frame), and fills an Impl that keeps the codec context, packet, frame and leftover
 * PCM between calls. Convert either cuts whole blocks and decodes each into its own slot of the
 * output, or for MPEG scans for frame headers, opens the codec for the layer the first frame
 * carries, and queues decoded PCM in `held`, which drains into the output first on each call. The
 * size conversions use the same block or frame figures; Reset drops held PCM and flushes the
 * codec.
 */
#include "platform/audio/StreamConverter.h"

#include "platform/audio/AvFrames.h"
#include "platform/audio/MpegAudioHeader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// For A-law and mu-law a block is one sample frame, so blocks are grouped: with 2-byte stereo
// blocks one packet carries 32768 frames.
constexpr DWORD kMaxBulkBytes = 65536; // A-law / mu-law bytes per decoder packet

bool IsMpegRate(DWORD rate)
{
    switch (rate) {
    case 44100:
    case 48000:
    case 32000:
    case 22050:
    case 24000:
    case 16000:
    case 11025:
    case 12000:
    case 8000:
        return true;
    default:
        return false;
    }
}

// Meaningful only for rates that passed IsMpegRate: 44100 gives Mpeg1, 22050 Mpeg2, 11025 Mpeg25.
MpegVersion VersionOfRate(DWORD rate)
{
    if (rate >= 32000) return MpegVersion::Mpeg1;
    if (rate >= 16000) return MpegVersion::Mpeg2;
    return MpegVersion::Mpeg25;
}

// Layer that a format tag declares (MPEG-1 WAVE formats put the head layer,
// 1, 2 or 4 for layers 1-3, in the first two extra bytes).
int DeclaredLayer(const WaveFormat& f)
{
    // The layer-3 tag wins; otherwise the extra bytes are read little-endian, and a value other
    // than 1 or 4, or fewer than two bytes, means layer 2.
    if (f.formatTag == kFormatMpegLayer3) return 3;
    if (f.extra.size() >= 2) {
        const int layer = f.extra[0] | (f.extra[1] << 8);
        if (layer == 1) return 1;
        if (layer == 4) return 3;
    }
    return 2;
}

// Side-information size of a layer-3 frame, where an encoder's "Xing"/"Info"
// tag frame keeps its tag.
DWORD SideInfoBytes(const MpegAudioHeader& h)
{
    if (h.version == MpegVersion::Mpeg1) return h.channels == 1 ? 17 : 32;
    return h.channels == 1 ? 9 : 17;
}

bool IsTagFrame(const BYTE* frame, const MpegAudioHeader& h)
{
    if (h.layer != 3) return false;
    // The tag sits right after the 4-byte header and the side information; a stereo MPEG-1 frame
    // is looked at from byte 36, and a frame too short to hold four bytes there is never a tag
    // frame.
    const DWORD at = 4 + SideInfoBytes(h);
    if (at + 4 > h.frameBytes) return false;
    return std::memcmp(frame + at, "Xing", 4) == 0 || std::memcmp(frame + at, "Info", 4) == 0;
}

} // namespace

struct StreamConverter::Impl
{
    WaveFormat source;
    WaveFormat pcm;
    // The source's channel count, which is also the output's.
    int channels = 1;
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // Copy of the current packet with zeroed padding behind it, as libavcodec may read past the
    // data.
    std::vector<BYTE> packetBytes;

    // Block formats.
    bool mpeg = false;
    // Set for A-law and mu-law, whose one-frame blocks are decoded many to a packet.
    bool bulk = false;
    // Source bytes per block (the block alignment) and the PCM bytes one block gives; both stay
    // zero for MPEG.
    DWORD blockBytes = 0;
    DWORD blockPcm = 0;

    // MPEG.
    DWORD framePcm = 0;  // estimated PCM bytes per frame
    double frameAvg = 0; // average source bytes per frame
    DWORD maxFrame = 0;  // largest possible frame
    // Set once the codec is opened from the first accepted frame; afterwards only frames of that
    // version and layer are taken, and the check for a following header is skipped.
    bool locked = false;
    MpegAudioHeader lockHeader;
    // Decoded PCM not yet handed out; heldPos counts the bytes of it already copied.
    std::vector<BYTE> held;
    std::size_t heldPos = 0;

    ~Impl()
    {
        avcodec_free_context(&ctx);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    bool OpenCodec(AVCodecID id, const WaveFormat& f)
    {
        // Reopening replaces any earlier context; on any failure below ctx is left null or freed,
        // which the decode helpers turn into silence.
        avcodec_free_context(&ctx);
        const AVCodec* codec = avcodec_find_decoder(id);
        if (!codec) return false;
        ctx = avcodec_alloc_context3(codec);
        if (!ctx) return false;
        ctx->sample_rate = static_cast<int>(f.samplesPerSec);
        av_channel_layout_default(&ctx->ch_layout, f.channels);
        ctx->block_align = f.blockAlign;
        ctx->bits_per_coded_sample = f.bitsPerSample;
        if (!f.extra.empty()) {
            // av_mallocz zeroes the padding libavcodec expects behind extradata.
            ctx->extradata = static_cast<uint8_t*>(av_mallocz(f.extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!ctx->extradata) return false;
            std::memcpy(ctx->extradata, f.extra.data(), f.extra.size());
            ctx->extradata_size = static_cast<int>(f.extra.size());
        }
        if (avcodec_open2(ctx, codec, nullptr) < 0) {
            avcodec_free_context(&ctx);
            return false;
        }
        return true;
    }

    // Decodes one packet and writes up to maxFrames frames at dst; the rest of
    // the room is filled with silence. Returns the frames the codec gave.
    std::size_t DecodeInto(const BYTE* data, DWORD bytes, BYTE* dst, std::size_t maxFrames)
    {
        std::size_t written = 0;
        // The packet only borrows packetBytes for this call and is detached again below.
        packetBytes.assign(data, data + bytes);
        packetBytes.resize(bytes + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = packetBytes.data();
        packet->size = static_cast<int>(bytes);
        if (ctx && avcodec_send_packet(ctx, packet) >= 0) {
            while (avcodec_receive_frame(ctx, frame) >= 0) {
                // Each decoded frame lands after the ones before, limited to the room still left.
                written +=
                    av::WriteS16(frame, 0, maxFrames - written, channels, dst + written * channels * 2);
                av_frame_unref(frame);
            }
        }
        packet->data = nullptr;
        packet->size = 0;
        // Zero-filling the rest keeps every block at its full PCM length, so a rejected or short
        // block still moves the output by blockPcm bytes.
        if (written < maxFrames)
            std::memset(dst + written * channels * 2, 0, (maxFrames - written) * channels * 2);
        return written;
    }

    // Decodes one packet and appends all its frames to `held`; a frame the
    // codec rejects is replaced by `fallbackFrames` of silence.
    void DecodeToHeld(const BYTE* data, DWORD bytes, std::size_t fallbackFrames)
    {
        packetBytes.assign(data, data + bytes);
        packetBytes.resize(bytes + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = packetBytes.data();
        packet->size = static_cast<int>(bytes);
        std::size_t got = 0;
        if (ctx && avcodec_send_packet(ctx, packet) >= 0) {
            while (avcodec_receive_frame(ctx, frame) >= 0) {
                // A negative sample count is treated as zero.
                const std::size_t n = static_cast<std::size_t>(std::max(frame->nb_samples, 0));
                const std::size_t at = held.size();
                held.resize(at + n * channels * 2);
                got += av::WriteS16(frame, 0, n, channels, held.data() + at);
                av_frame_unref(frame);
            }
        }
        packet->data = nullptr;
        packet->size = 0;
        // A frame that gave no PCM adds samplesPerFrame frames of zeros, n * channels * 2 bytes,
        // so the timeline keeps its length.
        if (got == 0) held.resize(held.size() + fallbackFrames * channels * 2, 0);
    }

    bool HeaderAt(const BYTE* p, std::size_t avail, MpegAudioHeader* h) const
    {
        if (!ParseMpegAudioHeader(p, avail, h)) return false;
        // The sample rate must equal the declared one, which rejects most false sync patterns.
        if (h->sampleRate != source.samplesPerSec) return false;
        if (locked && (h->version != lockHeader.version || h->layer != lockHeader.layer)) return false;
        return true;
    }

    AudioResult ConvertMpeg(const BYTE* src, DWORD srcBytes, BYTE* dst, DWORD dstBytes, DWORD* used,
                            DWORD* produced)
    {
        DWORD out = 0;
        DWORD in = 0;
        for (;;) {
            // Held PCM first.
            const std::size_t avail = held.size() - heldPos;
            if (avail > 0) {
                const DWORD k = static_cast<DWORD>(std::min<std::size_t>(avail, dstBytes - out));
                if (dst) std::memcpy(dst + out, held.data() + heldPos, k);
                out += k;
                heldPos += k;
                if (heldPos == held.size()) {
                    held.clear();
                    heldPos = 0;
                }
            }
            // Ends when the output is full; a null src only drains what is held.
            if (out >= dstBytes || !src) break;
            // Find the next frame; junk before it is used up.
            MpegAudioHeader h;
            bool found = false;
            // Scans byte by byte; every byte passed over counts as used.
            while (in + 4 <= srcBytes) {
                if (HeaderAt(src + in, srcBytes - in, &h)) {
                    // Unless locked, a header must be followed by another one
                    // when the input shows it (a sync pattern inside data is
                    // not a frame).
                    const DWORD next = in + h.frameBytes;
                    MpegAudioHeader h2;
                    // When the following header lies beyond the input it cannot be checked, and
                    // the frame is accepted.
                    if (locked || next + 4 > srcBytes || HeaderAt(src + next, srcBytes - next, &h2)) {
                        found = true;
                        break;
                    }
                }
                ++in;
            }
            // The scan stops with fewer than four bytes left; those are not used and come back
            // with the next call's data.
            if (!found) {
                // Keep the last three bytes: they may begin a header.
                if (srcBytes >= 3 && in < srcBytes - 3) in = srcBytes - 3;
                break;
            }
            // The frame's header stays unused, so *used covers only skipped bytes and whole
            // frames.
            if (in + h.frameBytes > srcBytes) break; // partial frame: given back
            // Also runs when a locked stream has no context, so a failed open is tried again on
            // the next frame.
            if (!locked || !ctx) {
                const AVCodecID id =
                    h.layer == 1 ? AV_CODEC_ID_MP1 : (h.layer == 2 ? AV_CODEC_ID_MP2 : AV_CODEC_ID_MP3);
                WaveFormat f = source;
                f.channels = static_cast<WORD>(h.channels);
                // The MPEG decoder gets the frame's channel count and none of the WAVE extra
                // bytes.
                f.extra.clear();
                // The result is not checked: a failed open leaves ctx null, and DecodeToHeld then
                // gives the frame's length in silence.
                OpenCodec(id, f);
                locked = true;
                lockHeader = h;
            }
            // A Xing or Info tag frame is consumed but gives no PCM.
            if (!IsTagFrame(src + in, h)) DecodeToHeld(src + in, h.frameBytes, h.samplesPerFrame);
            in += h.frameBytes;
        }
        *used = in;
        *produced = out;
        return AudioResult::Ok;
    }
};

AudioResult StreamConverter::SuggestFormat(const WaveFormat& source, WaveFormat* pcm)
{
    if (!pcm) return AudioResult::InvalidParam;
    // Only mono or stereo, at 100 to 200000 samples a second, are taken.
    if (source.channels < 1 || source.channels > 2) return AudioResult::BadFormat;
    if (source.samplesPerSec < 100 || source.samplesPerSec > 200000) return AudioResult::BadFormat;
    switch (source.formatTag) {
    case kFormatMsAdpcm:
    case kFormatImaAdpcm:
    case kFormatALaw:
    case kFormatMuLaw:
    case kFormatGsm610:
    case kFormatMpeg:
    case kFormatMpegLayer3:
        break;
    default:
        return AudioResult::BadFormat;
    }
    *pcm = MakePcmFormat(source.channels, source.samplesPerSec, 16);
    return AudioResult::Ok;
}

AudioResult StreamConverter::Open(const WaveFormat& source, const WaveFormat& pcm,
                                  std::unique_ptr<StreamConverter>* out)
{
    if (!out) return AudioResult::InvalidParam;
    out->reset();
    WaveFormat suggested;
    AudioResult r = SuggestFormat(source, &suggested);
    if (r != AudioResult::Ok) return r;
    // The requested output must match the suggested one field by field.
    if (!(pcm.formatTag == suggested.formatTag && pcm.channels == suggested.channels &&
          pcm.samplesPerSec == suggested.samplesPerSec && pcm.bitsPerSample == suggested.bitsPerSample &&
          pcm.blockAlign == suggested.blockAlign))
        return AudioResult::BadFormat;
    av::QuietLog();
    auto impl = std::make_unique<Impl>();
    impl->source = source;
    impl->pcm = suggested;
    impl->channels = source.channels;
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    // Returning here frees impl, and with it whatever was allocated.
    if (!impl->packet || !impl->frame) return AudioResult::OutOfMemory;
    const DWORD C = source.channels;
    const DWORD B = source.blockAlign;
    AVCodecID id = AV_CODEC_ID_NONE;
    DWORD samplesPerBlock = 0;
    switch (source.formatTag) {
    case kFormatMsAdpcm:
        if (B < 7 * C) return AudioResult::BadFormat;
        id = AV_CODEC_ID_ADPCM_MS;
        // An MS-ADPCM block has a header per channel and two samples per remaining byte; mono
        // 256-byte blocks give (256 - 6) * 2 = 500 samples.
        samplesPerBlock = (B - 6 * C) * 2 / C;
        break;
    case kFormatImaAdpcm:
        if (source.bitsPerSample != 4 || B < 4 * C) return AudioResult::BadFormat;
        id = AV_CODEC_ID_ADPCM_IMA_WAV;
        // Mono 512-byte IMA blocks give 1 + (512 - 4) / 4 * 8 = 1017 samples.
        samplesPerBlock = 1 + (B - 4 * C) / (4 * C) * 8;
        break;
    case kFormatALaw:
    case kFormatMuLaw:
        // One byte per sample and channel, so the block alignment must equal the channel count.
        if (source.bitsPerSample != 8 || B != C) return AudioResult::BadFormat;
        id = source.formatTag == kFormatALaw ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_PCM_MULAW;
        samplesPerBlock = 1;
        impl->bulk = true;
        break;
    case kFormatGsm610:
        // Each 65-byte GSM block gives 320 samples.
        if (C != 1 || B != 65) return AudioResult::BadFormat;
        id = AV_CODEC_ID_GSM_MS;
        samplesPerBlock = 320;
        break;
    // Only the two MPEG tags reach here, since SuggestFormat let no other tag through.
    default: { // MPEG
        if (!IsMpegRate(source.samplesPerSec)) return AudioResult::BadFormat;
        impl->mpeg = true;
        const MpegVersion version = VersionOfRate(source.samplesPerSec);
        // Samples per frame come from the declared layer; frames of another layer still decode,
        // but the size estimates use this figure.
        const DWORD spf = MpegSamplesPerFrame(version, DeclaredLayer(source));
        impl->framePcm = spf * C * 2;
        // The largest frame of any layer is kept, as the real layer is known only once a frame is
        // seen.
        for (int layer = 1; layer <= 3; ++layer)
            impl->maxFrame =
                std::max(impl->maxFrame, MpegMaxFrameBytes(version, layer, source.samplesPerSec));
        // 16000 bytes a second at 1152 samples per frame and 44100 Hz give 16000 * 1152 / 44100 =
        // 417.96 bytes per frame; with no byte rate the largest frame is assumed.
        impl->frameAvg = source.avgBytesPerSec > 0
                             ? static_cast<double>(source.avgBytesPerSec) * spf / source.samplesPerSec
                             : static_cast<double>(impl->maxFrame);
        impl->frameAvg = std::max(impl->frameAvg, 1.0);
        // MPEG returns without a codec; ConvertMpeg opens it at the first frame.
        out->reset(new StreamConverter(std::move(impl)));
        return AudioResult::Ok;
    }
    }
    impl->blockBytes = B;
    // Mono MS-ADPCM blocks of 500 samples give 1000 PCM bytes.
    impl->blockPcm = samplesPerBlock * C * 2;
    if (!impl->OpenCodec(id, source)) return AudioResult::BadFormat;
    out->reset(new StreamConverter(std::move(impl)));
    return AudioResult::Ok;
}

StreamConverter::StreamConverter(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
StreamConverter::~StreamConverter() = default;

const WaveFormat& StreamConverter::SourceFormat() const
{
    return m_impl->source;
}
const WaveFormat& StreamConverter::PcmFormat() const
{
    return m_impl->pcm;
}

AudioResult StreamConverter::SourceToPcm(DWORD sourceBytes, DWORD* pcmBytes) const
{
    if (!pcmBytes) return AudioResult::InvalidParam;
    const Impl& m = *m_impl;
    std::uint64_t r;
    if (m.mpeg) {
        // Rounds up to whole frames: one source byte gives one frame of PCM, and zero bytes give
        // zero.
        r = static_cast<std::uint64_t>(std::ceil(sourceBytes / m.frameAvg)) * m.framePcm;
    } else {
        const std::uint64_t blocks = sourceBytes / m.blockBytes;
        if (blocks == 0) return AudioResult::NotPossible;
        r = blocks * m.blockPcm;
    }
    // Answers that do not fit a DWORD are refused rather than cut.
    if (r > 0xFFFFFFFFu) return AudioResult::NotPossible;
    *pcmBytes = static_cast<DWORD>(r);
    return AudioResult::Ok;
}

AudioResult StreamConverter::PcmToSource(DWORD pcmBytes, DWORD* sourceBytes) const
{
    if (!sourceBytes) return AudioResult::InvalidParam;
    const Impl& m = *m_impl;
    std::uint64_t r;
    if (m.mpeg) {
        // Whole frames are rounded up, so framePcm + 1 bytes ask for two frames, ceil(2 *
        // frameAvg) plus one largest frame of source bytes.
        const std::uint64_t frames = (static_cast<std::uint64_t>(pcmBytes) + m.framePcm - 1) / m.framePcm;
        if (frames == 0) return AudioResult::NotPossible;
        r = static_cast<std::uint64_t>(std::ceil(frames * m.frameAvg)) + m.maxFrame;
    } else {
        // Rounds down to whole blocks, so less than one block of PCM is NotPossible.
        const std::uint64_t blocks = pcmBytes / m.blockPcm;
        if (blocks == 0) return AudioResult::NotPossible;
        r = blocks * m.blockBytes;
    }
    if (r > 0xFFFFFFFFu) return AudioResult::NotPossible;
    *sourceBytes = static_cast<DWORD>(r);
    return AudioResult::Ok;
}

AudioResult StreamConverter::Convert(const BYTE* src, DWORD srcBytes, BYTE* dst, DWORD dstBytes, DWORD* used,
                                     DWORD* produced)
{
    DWORD u = 0, p = 0;
    // Either count may be null; a local then takes its value.
    if (!used) used = &u;
    if (!produced) produced = &p;
    *used = 0;
    *produced = 0;
    if ((!src && srcBytes) || (!dst && dstBytes)) return AudioResult::InvalidParam;
    Impl& m = *m_impl;
    if (m.mpeg) return m.ConvertMpeg(src, srcBytes, dst, dstBytes, used, produced);
    // With 256-byte blocks giving 1000 PCM bytes, 1000 source bytes and 2500 output bytes allow
    // min(3, 2) = 2 blocks: 512 used, 2000 produced.
    const DWORD blocks = std::min(srcBytes / m.blockBytes, dstBytes / m.blockPcm);
    if (m.bulk) {
        const DWORD perPacket = std::max<DWORD>(1, kMaxBulkBytes / m.blockBytes);
        for (DWORD b = 0; b < blocks;) {
            const DWORD n = std::min(perPacket, blocks - b);
            m.DecodeInto(src + static_cast<std::size_t>(b) * m.blockBytes, n * m.blockBytes,
                         dst + static_cast<std::size_t>(b) * m.blockPcm, n);
            b += n;
        }
    } else {
        // The frames one block gives, the room DecodeInto may fill per block.
        const std::size_t framesPerBlock = m.blockPcm / (m.channels * 2);
        for (DWORD b = 0; b < blocks; ++b)
            m.DecodeInto(src + static_cast<std::size_t>(b) * m.blockBytes, m.blockBytes,
                         dst + static_cast<std::size_t>(b) * m.blockPcm, framesPerBlock);
    }
    *used = blocks * m.blockBytes;
    *produced = blocks * m.blockPcm;
    return AudioResult::Ok;
}

void StreamConverter::Reset()
{
    Impl& m = *m_impl;
    m.held.clear();
    m.heldPos = 0;
    // Flushing drops the codec's internal state, including any MPEG bit reservoir.
    if (m.ctx) avcodec_flush_buffers(m.ctx);
}

} // namespace platform
