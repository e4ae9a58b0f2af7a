/*
 * Turns any disk file that the system's media decoder opens into 16-bit PCM that can be read in
 * any size. Open resolves the kit path to a system path and makes the decoder, whose format then
 * answers GetFormat and the unit conversions. Read goes through Pull, which reads whole frames
 * from the decoder and keeps the part of a frame that did not fit in m_frame for the next call.
 * Position, length and seeking are counted in decoder frames and turned into milliseconds or bytes
 * through the format.
 */
#include "sound/ztDirectShowAudio.h"

#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"
#include "sound/PcmArithmetic.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace zeltLib {

namespace {

// The source name and the failure code of the reader's log lines.
constexpr char kSourceName[] = "zeltPcmDirectShow";
constexpr unsigned kFailed = 0x80004005;
constexpr int kStepOpenFile = 241;

} // namespace

bool InitDirectShow(ztDirectShowAudio* reader)
{
    // The decoder needs no set-up of its own; each file is opened by Open.
    return reader != nullptr;
}

ztDirectShowAudio* ztDirectShowAudio::Create()
{
    ztDirectShowAudio* reader = new ztDirectShowAudio();
    if (InitDirectShow(reader)) return reader;
    delete reader;
    return nullptr;
}

ztDirectShowAudio::~ztDirectShowAudio() = default;

bool ztDirectShowAudio::Open(const char* filename)
{
    // The old decoder and any leftover frame bytes are dropped first, so a failed open leaves a
    // reader with no decoder: Read answers 0 and GetFormat null.
    m_decoder.reset();
    m_bSampled = false;
    m_dwFrameLeft = 0;
    const std::string name = filename ? filename : "";
    std::string path, why;
    if (platform::KitToSystemPath(MakeFullPath(name), &path))
        m_decoder = platform::AudioFileDecoder::Open(path, &why);
    if (!m_decoder) {
        // Logged at the file's first failed open only.
        if (ErrOutOnce("%s:File OpenError.", name.c_str()) != 2)
            Err.Out("%s(%d) : %x", kSourceName, kStepOpenFile, kFailed);
        return false;
    }
    m_format = m_decoder->Format();
    return true;
}

DWORD ztDirectShowAudio::Pull(BYTE* buffer, DWORD size)
{
    // Leftover bytes are the last m_dwFrameLeft bytes of m_frame. With a 4-byte frame, a 10-byte
    // request takes 8 bytes straight from the decoder, then reads one more frame, copies 2 of its
    // bytes and keeps 2 for the next call.
    DWORD done = std::min(m_dwFrameLeft, size);
    if (done > 0) {
        std::memcpy(buffer, m_frame.data() + (m_frame.size() - m_dwFrameLeft), done);
        m_dwFrameLeft -= done;
    }
    const DWORD align = std::max<DWORD>(m_format.blockAlign, 1);
    const DWORD whole = (size - done) / align * align;
    if (whole > 0) {
        const DWORD got = m_decoder->Read(buffer + done, whole);
        done += got;
        // A short read means the decoder has nothing more for now, so no partial frame is
        // attempted.
        if (got < whole) return done;
    }
    if (done < size) {
        m_frame.resize(align);
        if (m_decoder->Read(m_frame.data(), align) == align) {
            const DWORD part = size - done;
            std::memcpy(buffer + done, m_frame.data(), part);
            m_dwFrameLeft = align - part;
            done += part;
        }
    }
    return done;
}

DWORD ztDirectShowAudio::Read(BYTE* buffer, DWORD size)
{
    if (!m_decoder || !buffer || size == 0) return 0;
    DWORD got = Pull(buffer, size);
    // Looping restarts only when nothing at all was delivered, so a request near the end is
    // answered short first and restarts on the following call.
    if (got == 0 && m_decoder->AtEnd()) {
        if (!m_bLoop) return 0;
        // End of the stream: start again once (an empty stream stays empty).
        if (!m_decoder->Seek(0)) return 0;
        got = Pull(buffer, size);
    }
    if (got > 0) m_bSampled = true;
    return got;
}

int ztDirectShowAudio::GetLength()
{
    if (!m_decoder || m_format.samplesPerSec == 0) return 0;
    const std::int64_t frames = m_decoder->DurationFrames();
    if (frames < 0) return 0;
    // Frames are turned into milliseconds and capped at INT_MAX; 44100 frames at 44100 Hz give
    // 1000.
    return static_cast<int>(std::min<std::int64_t>(frames * 1000 / m_format.samplesPerSec, INT_MAX));
}

int ztDirectShowAudio::GetCurrentPos()
{
    if (!m_decoder || !m_bSampled || m_format.samplesPerSec == 0) return -1;
    return static_cast<int>(
        std::min<std::int64_t>(m_decoder->PositionFrames() * 1000 / m_format.samplesPerSec, INT_MAX));
}

bool ztDirectShowAudio::SetCurrentPos(DWORD bytes)
{
    if (!m_decoder || m_format.blockAlign == 0) return false;
    // Leftover frame bytes belong to the old position and are dropped. The byte offset is rounded
    // down to a frame: 10 bytes with a 4-byte frame seek to frame 2.
    m_dwFrameLeft = 0;
    return m_decoder->Seek(bytes / m_format.blockAlign);
}

bool ztDirectShowAudio::SetLoop(bool loop)
{
    const bool previous = m_bLoop;
    m_bLoop = loop;
    return previous;
}

const platform::WaveFormat* ztDirectShowAudio::GetFormat()
{
    return m_decoder ? &m_format : nullptr;
}

DWORD ztDirectShowAudio::GetDataSize()
{
    if (!m_decoder) return 0;
    const std::int64_t frames = m_decoder->DurationFrames();
    if (frames < 0) return 0;
    // The product is taken in 64 bits before ClampToDword, so a long stream cannot wrap the
    // frame-to-byte multiplication.
    return ClampToDword(static_cast<std::uint64_t>(frames) * m_format.blockAlign);
}

DWORD ztDirectShowAudio::SecondsToBytes(DWORD seconds)
{
    return PcmSecondsToBytes(m_format.blockAlign, m_format.samplesPerSec, seconds);
}

DWORD ztDirectShowAudio::MsToBytes(DWORD ms)
{
    return PcmMsToBytes(m_format.avgBytesPerSec, ms);
}

DWORD ztDirectShowAudio::BytesToMs(DWORD bytes)
{
    return PcmBytesToMs(m_format.avgBytesPerSec, bytes);
}

} // namespace zeltLib
