/*
 * Decodes a compressed file into PCM through platform::StreamConverter. Open picks a file reader,
 * declines PCM, asks for the suggested PCM format, opens the converter and learns the decoded size
 * of one source block. Read first hands out decoded bytes left from the previous call. A request
 * smaller than one block decodes a whole block into m_output and keeps the rest; a larger one
 * decodes straight into the caller's buffer. Source bytes the converter did not take are sought
 * back. While looping, a short read rewinds the source and continues once per call.
 */
#include "sound/ztACMtoPCM.h"

#include "log/CErrorLog.h"
#include "sound/PcmArithmetic.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace zeltLib {

using platform::AudioResult;

ztACMtoPCM::~ztACMtoPCM()
{
    Free();
}

void ztACMtoPCM::Free()
{
    delete m_lpSource;
    m_lpSource = nullptr;
    // The source format belongs to the source reader, so it is cleared with it.
    m_lpSrcFormat = nullptr;
    m_stream.reset();
    m_output.clear();
    m_input.clear();
    m_dwLeft = m_dwReadOffset = m_dwMinOutput = 0;
}

bool ztACMtoPCM::Open(const char* filename)
{
    Free();
    IztWaveFileReader* source = CreateWaveFileReader(filename);
    if (!source) return false;
    const platform::WaveFormat* format = source->GetFormat();
    if (!format) {
        Err.Out("ztACMtoPCM:getWaveFotmat失敗");
        delete source;
        return false;
    }
    // Plain PCM is declined here, for CztRawWave to take.
    if (format->formatTag == platform::kFormatPcm) {
        delete source;
        return false;
    }
    platform::WaveFormat pcm;
    if (platform::StreamConverter::SuggestFormat(*format, &pcm) != AudioResult::Ok) {
        Err.Out("ztACMtoPCM::open acmFormatSuggest. No such ACM? %x",
                static_cast<unsigned>(format->formatTag));
        delete source;
        return false;
    }
    std::unique_ptr<platform::StreamConverter> stream;
    if (platform::StreamConverter::Open(*format, pcm, &stream) != AudioResult::Ok) {
        Err.Out("ztACMtoPCM::open acmStreamOpen. No such ACM? %x", static_cast<unsigned>(format->formatTag));
        delete source;
        return false;
    }
    DWORD minimum = 0;
    // When the block size is unknown it stays 0, and every Read then takes the direct path.
    if (stream->SourceToPcm(format->blockAlign, &minimum) != AudioResult::Ok || minimum == 0) {
        Err.Out("Minimun BUffer Unknowm.");
        minimum = 0;
    }
    m_lpSource = source;
    m_lpSrcFormat = format;
    // A copy is kept, so GetFormat does not depend on the converter's storage.
    m_pcmFormat = stream->PcmFormat();
    m_stream = std::move(stream);
    m_dwMinOutput = minimum;
    return true;
}

bool ztACMtoPCM::Reserve(std::vector<BYTE>& block, DWORD bytes)
{
    // Buffers only grow. A failed allocation is logged and answers false, and the buffer keeps its
    // old size.
    if (block.size() >= bytes) return true;
    try {
        block.resize(bytes);
    } catch (const std::bad_alloc&) {
        Err.Out("ztACMtoPCM::alloc. %d byte Allocation Error: %x.", static_cast<int>(bytes),
                static_cast<unsigned>(ENOMEM));
        return false;
    }
    return true;
}

DWORD ztACMtoPCM::Convert(const BYTE* input, DWORD inputBytes, BYTE* output, DWORD outputBytes,
                          bool fillSilence)
{
    DWORD used = 0, produced = 0;
    const AudioResult r = m_stream->Convert(input, inputBytes, output, outputBytes, &used, &produced);
    if (r != AudioResult::Ok) {
        Err.Out("ztACMtoPCM::convert acmStreamConvertで失敗:%x", static_cast<unsigned>(r));
        return 0;
    }
    // The bytes the converter did not take are read again next time.
    if (used < inputBytes) m_lpSource->Seek(-static_cast<LONG>(inputBytes - used));
    if (produced > 0 || !fillSilence) return produced;
    // No output with fillSilence gives a whole buffer of silence: 0x80 for 8-bit samples, else 0.
    // The answer is then the full output size.
    std::memset(output, m_pcmFormat.bitsPerSample == 8 ? 0x80 : 0, outputBytes);
    return outputBytes;
}

DWORD ztACMtoPCM::TakeLeftover(BYTE* buffer, DWORD size)
{
    // For example, left 1000 at offset 3096 with size 400 copies 400 bytes and leaves 600 at 3496.
    // Once nothing is left, the offset returns to 0.
    const DWORD k = std::min(m_dwLeft, size);
    if (k == 0) return 0;
    std::memcpy(buffer, m_output.data() + m_dwReadOffset, k);
    m_dwLeft -= k;
    m_dwReadOffset = m_dwLeft == 0 ? 0 : m_dwReadOffset + k;
    return k;
}

DWORD ztACMtoPCM::Read(BYTE* buffer, DWORD size)
{
    return ReadPart(buffer, size, true);
}

DWORD ztACMtoPCM::ReadPart(BYTE* buffer, DWORD size, bool mayWrap)
{
    if (!buffer || !m_stream) return 0;
    const DWORD k = TakeLeftover(buffer, size);
    size -= k;
    if (size == 0) return k;
    buffer += k;
    // A looping reader that runs short converts what it got and continues from
    // the beginning (once per call) instead of filling the gap with silence.
    const bool wrap = m_bLoop && mayWrap;

    if (m_dwMinOutput > size) {
        // Smaller than one decoded block: decode a block into the output
        // buffer and hand out its first bytes.
        DWORD sourceBytes = 0;
        if (m_stream->PcmToSource(m_dwMinOutput, &sourceBytes) != AudioResult::Ok) {
            Err.Out("ACM::Read StreamSize Failed:%d (min:%d)", static_cast<int>(size),
                    static_cast<int>(m_dwMinOutput));
            return k;
        }
        if (!Reserve(m_output, m_dwMinOutput) || !Reserve(m_input, sourceBytes)) return k;
        // On a short first pass that may wrap, silence is not filled. An empty conversion then
        // gives 0 and the second pass decodes from the rewound beginning.
        for (int pass = 0; pass < 2; ++pass) {
            const DWORD got = m_lpSource->Read(m_input.data(), sourceBytes);
            const bool shortRead = got != sourceBytes;
            m_dwLeft = Convert(m_input.data(), got, m_output.data(), m_dwMinOutput,
                               !(shortRead && wrap && pass == 0));
            m_dwReadOffset = 0;
            // Rewound only after the conversion gave back the bytes it did not use.
            if (shortRead && m_bLoop) m_lpSource->Rewind();
            if (m_dwLeft > 0 || !shortRead || !wrap) break;
        }
        // The rest of the decoded block stays in m_output for the next Read.
        return k + TakeLeftover(buffer, size);
    }

    DWORD sourceBytes = 0;
    if (m_stream->PcmToSource(size, &sourceBytes) != AudioResult::Ok) {
        Err.Out("ACM::Read StreamSize Failed:%d (min:%d)", static_cast<int>(size),
                static_cast<int>(m_dwMinOutput));
        return k;
    }
    if (!Reserve(m_input, sourceBytes)) return k;
    const DWORD got = m_lpSource->Read(m_input.data(), sourceBytes);
    const bool shortRead = got != sourceBytes;
    // Silence is filled unless the read ran short on a wrapping call.
    DWORD r = Convert(m_input.data(), got, buffer, size, !(shortRead && wrap));
    if (shortRead && m_bLoop) {
        m_lpSource->Rewind();
        // The gap is filled from the beginning without a further wrap.
        if (wrap && r < size) r += ReadPart(buffer + r, size - r, false);
    }
    return k + r;
}

int ztACMtoPCM::GetLength()
{
    return static_cast<int>(std::min<DWORD>(BytesToMs(GetDataSize()), INT_MAX));
}

int ztACMtoPCM::GetCurrentPos()
{
    // The position is measured in source bytes over the source byte rate, not in decoded PCM.
    if (!m_lpSource || !m_lpSrcFormat || m_lpSrcFormat->avgBytesPerSec == 0) return -1;
    const int pos = m_lpSource->GetCurrentPos();
    if (pos < 0) return -1;
    return static_cast<int>(static_cast<std::int64_t>(pos) * 1000 / m_lpSrcFormat->avgBytesPerSec);
}

bool ztACMtoPCM::SetCurrentPos(DWORD bytes)
{
    if (!m_lpSource || !m_stream) return false;
    DWORD sourceBytes = 0;
    // The PCM offset is mapped to source bytes; if the mapping fails, the reader goes to the
    // beginning.
    if (m_stream->PcmToSource(bytes, &sourceBytes) != AudioResult::Ok) sourceBytes = 0;
    // Decoded bytes of the old position are dropped.
    m_dwLeft = m_dwReadOffset = 0;
    // The converter's state and the leftover decoded bytes belong to the old position, so both are
    // dropped before the seek.
    m_stream->Reset();
    m_lpSource->Rewind();
    m_lpSource->Seek(static_cast<LONG>(std::min<DWORD>(sourceBytes, 0x7FFFFFFF)));
    return true;
}

bool ztACMtoPCM::SetLoop(bool loop)
{
    const bool previous = m_bLoop;
    m_bLoop = loop;
    return previous;
}

const platform::WaveFormat* ztACMtoPCM::GetFormat()
{
    return m_stream ? &m_pcmFormat : nullptr;
}

DWORD ztACMtoPCM::GetDataSize()
{
    if (!m_lpSource || !m_stream) return 0;
    DWORD bytes = 0;
    // The converter's estimate of the decoded size of all source data; 0 when it cannot tell.
    if (m_stream->SourceToPcm(m_lpSource->GetDataSize(), &bytes) != AudioResult::Ok) return 0;
    return bytes;
}

DWORD ztACMtoPCM::SecondsToBytes(DWORD seconds)
{
    if (!m_stream) return 0;
    // The PCM bytes of the seconds are mapped to source bytes and back. The answer is what the
    // converter gives for that amount of source.
    const DWORD pcm = PcmSecondsToBytes(m_pcmFormat.blockAlign, m_pcmFormat.samplesPerSec, seconds);
    DWORD source = 0, back = 0;
    if (m_stream->PcmToSource(pcm, &source) != AudioResult::Ok) return 0;
    if (m_stream->SourceToPcm(source, &back) != AudioResult::Ok) return 0;
    return back;
}

DWORD ztACMtoPCM::MsToBytes(DWORD ms)
{
    // Uses the decoded format's byte rate, in whole seconds only.
    return PcmMsToBytes(m_pcmFormat.avgBytesPerSec, ms);
}

DWORD ztACMtoPCM::BytesToMs(DWORD bytes)
{
    return PcmBytesToMs(m_pcmFormat.avgBytesPerSec, bytes);
}

} // namespace zeltLib
