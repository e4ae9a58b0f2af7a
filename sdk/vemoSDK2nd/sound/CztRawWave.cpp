/*
 * Exposes the sample data of a file reader from CreateWaveFileReader as it is, declining any
 * format but PCM. The reader and its format pointer are held together, and Free deletes both on
 * Open and on destruction. Times are converted with the format's average bytes per second through
 * PcmArithmetic.
 */
#include "sound/CztRawWave.h"

#include "log/CErrorLog.h"
#include "sound/PcmArithmetic.h"

#include <climits>

namespace zeltLib {

CztRawWave::~CztRawWave()
{
    Free();
}

void CztRawWave::Free()
{
    delete m_lpReader;
    m_lpReader = nullptr;
    // The format belongs to the reader, so the pointer is cleared with it.
    m_lpFormat = nullptr;
}

bool CztRawWave::Open(const char* filename)
{
    Free();
    IztWaveFileReader* reader = CreateWaveFileReader(filename);
    if (!reader) return false;
    const platform::WaveFormat* format = reader->GetFormat();
    if (!format) {
        Err.Out("CztRawWave:getWaveFotmat失敗");
        delete reader;
        return false;
    }
    // Compressed formats are declined without a log line, so the decoding reader can take the
    // file.
    if (format->formatTag != platform::kFormatPcm) {
        delete reader;
        return false;
    }
    m_lpReader = reader;
    m_lpFormat = format;
    return true;
}

DWORD CztRawWave::Read(BYTE* buffer, DWORD size)
{
    if (size == 0 || !buffer || !m_lpReader) return 0;
    DWORD got = m_lpReader->Read(buffer, size);
    // A short read while looping rewinds and reads the rest once. A file shorter than that rest
    // still gives a short count.
    if (got != size && m_bLoop) {
        m_lpReader->Rewind();
        got += m_lpReader->Read(buffer + got, size - got);
    }
    return got;
}

int CztRawWave::GetLength()
{
    // Capped at INT_MAX, since the answer is an int.
    return static_cast<int>(std::min<DWORD>(BytesToMs(GetDataSize()), INT_MAX));
}

int CztRawWave::GetCurrentPos()
{
    if (!m_lpReader || !m_lpFormat || m_lpFormat->avgBytesPerSec == 0) return -1;
    const int pos = m_lpReader->GetCurrentPos();
    if (pos < 0) return -1;
    // 64-bit product, so large offsets do not wrap. For example, byte 88200 at 44100 bytes per
    // second gives 2000 ms.
    return static_cast<int>(static_cast<std::int64_t>(pos) * 1000 / m_lpFormat->avgBytesPerSec);
}

bool CztRawWave::SetCurrentPos(DWORD bytes)
{
    if (!m_lpReader) return false;
    // Rewinding first makes the forward seek an absolute offset; the offset is capped to the
    // largest LONG.
    m_lpReader->Rewind();
    m_lpReader->Seek(static_cast<LONG>(std::min<DWORD>(bytes, 0x7FFFFFFF)));
    return true;
}

bool CztRawWave::SetLoop(bool loop)
{
    const bool previous = m_bLoop;
    m_bLoop = loop;
    return previous;
}

const platform::WaveFormat* CztRawWave::GetFormat()
{
    return m_lpReader ? m_lpReader->GetFormat() : nullptr;
}

DWORD CztRawWave::GetDataSize()
{
    return m_lpReader ? m_lpReader->GetDataSize() : 0;
}

DWORD CztRawWave::SecondsToBytes(DWORD seconds)
{
    return m_lpFormat ? PcmSecondsToBytes(m_lpFormat->blockAlign, m_lpFormat->samplesPerSec, seconds) : 0;
}

DWORD CztRawWave::MsToBytes(DWORD ms)
{
    return m_lpFormat ? PcmMsToBytes(m_lpFormat->avgBytesPerSec, ms) : 0;
}

DWORD CztRawWave::BytesToMs(DWORD bytes)
{
    return m_lpFormat ? PcmBytesToMs(m_lpFormat->avgBytesPerSec, bytes) : 0;
}

} // namespace zeltLib
