#pragma once

// A stream converter from a compressed sample format to 16-bit PCM, shaped as
// the kit's compression-manager calls use it: suggest an output format, open a
// stream, convert sizes both ways, convert data a call at a time. Decoding is
// done by libavcodec.
//
// Source formats: MS-ADPCM, IMA-ADPCM (4 bits), A-law, mu-law, GSM 6.10 (the
// 65-byte WAVE blocks), MPEG layers 1/2 (tag kFormatMpeg) and layer 3 (tag
// kFormatMpegLayer3). An MPEG stream is decoded by the layer its frames
// actually carry, whichever of the two tags describes it.
//
// What the kit may rely on:
// - SuggestFormat answers 16-bit PCM with the source's channels and rate; Open
//   takes only that output format (BadFormat otherwise) and checks the source
//   format's block layout (BadFormat when it cannot be decoded).
// - Block formats (ADPCM, A-law, mu-law, GSM): one source block (the source
//   block alignment) always gives the same number of PCM bytes. Convert takes
//   whole blocks only, as many as both buffers hold; the bytes of a partial
//   block are not used and must be offered again with the data that follows.
//   The size conversions are exact: SourceToPcm rounds down to whole blocks,
//   PcmToSource gives the source bytes of the whole blocks that fit; less than
//   one block answers NotPossible.
// - MPEG: Convert takes whole frames only (bytes before the first frame sync
//   are skipped and counted as used) and fills the output completely as long as
//   the input holds whole frames; PCM of a frame that did not fit is kept and
//   comes first in the next call. A partial frame at the end of the input is not
//   used. The sizes are estimates from the format's byte rate: SourceToPcm
//   rounds up to whole frames (so one source byte answers one frame of PCM),
//   PcmToSource adds one largest frame of slack so that its answer always holds
//   the frames asked for.
// - State is kept between calls (the MPEG bit reservoir, held PCM); Reset
//   forgets it, for a seek. A block or frame the codec rejects gives silence of
//   its length, so positions stay right.
#include "platform/audio/AudioTypes.h"

#include <memory>

namespace platform {

class StreamConverter
{
  public:
    static AudioResult SuggestFormat(const WaveFormat& source, WaveFormat* pcm);
    static AudioResult Open(const WaveFormat& source, const WaveFormat& pcm,
                            std::unique_ptr<StreamConverter>* out);
    ~StreamConverter();
    StreamConverter(const StreamConverter&) = delete;
    StreamConverter& operator=(const StreamConverter&) = delete;

    // PCM bytes that sourceBytes of source data give.
    AudioResult SourceToPcm(DWORD sourceBytes, DWORD* pcmBytes) const;
    // Source bytes to offer for pcmBytes of output.
    AudioResult PcmToSource(DWORD pcmBytes, DWORD* sourceBytes) const;

    // Converts from src into dst; *used and *produced tell how many bytes of
    // each were consumed and written.
    AudioResult Convert(const BYTE* src, DWORD srcBytes, BYTE* dst, DWORD dstBytes, DWORD* used,
                        DWORD* produced);

    void Reset();

    const WaveFormat& SourceFormat() const;
    const WaveFormat& PcmFormat() const;

    struct Impl;

  private:
    explicit StreamConverter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
