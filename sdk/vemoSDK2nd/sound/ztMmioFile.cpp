/*
 * Reads a WAVE file into memory and serves the bytes of its data chunk. Open reads the whole file
 * and finds the RIFF WAVE form, then the fmt chunk and then a data chunk after it; it keeps the
 * parsed format and the offset and size of the data. Read, Seek and Rewind move a single byte
 * offset, m_dwPos, which stays within the data chunk, so reads stop at its end.
 */
#include "sound/ztMmioFile.h"

#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"
#include "sound/RiffChunk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zeltLib {

ztMmioFile::~ztMmioFile()
{
    Close();
}

bool ztMmioFile::Close()
{
    // Answers false when nothing is open, which also makes the destructor's call harmless.
    if (!m_bOpen) return false;
    m_bOpen = false;
    m_format = platform::WaveFormat();
    m_file.Close();
    return true;
}

bool ztMmioFile::Open(const char* filename)
{
    Close();
    m_strFileName = filename ? filename : "";
    m_dwDataSize = 0;
    if (m_file.Read(m_strFileName) != 0) {
        ErrOutOnce("ztMmioFile::open %sのファイル読み込み時のエラー", m_strFileName.c_str());
        return false;
    }
    const BYTE* image = static_cast<const BYTE*>(m_file.GetMemory());
    const std::size_t size = m_file.GetSize();

    RiffChunk form;
    // This failure is not logged, unlike the ones below.
    if (!FindRiffForm(image, size, "WAVE", &form)) {
        // Not a WAVE file (an MP3 file, for one): the next reader may take it.
        m_file.Close();
        return false;
    }
    const std::size_t formEnd = form.body + form.size;
    RiffChunk fmt;
    platform::WaveFormat format;
    if (!FindRiffChunk(image, form.body, formEnd, "fmt ", &fmt) || !fmt.IsComplete() ||
        !platform::ParseWaveFormat(image + fmt.body, fmt.size, &format)) {
        Err.Out("CSound::LoadWaveFile : fmtチャンクが指定できない");
        m_file.Close();
        return false;
    }
    RiffChunk data;
    // The data chunk is searched for only after the fmt chunk, so a file whose data comes first
    // does not open.
    if (!FindRiffChunk(image, fmt.next, formEnd, "data", &data)) {
        Err.Out("CSound::LoadWaveFile : データチャンクに行けない");
        m_file.Close();
        return false;
    }
    // A file cut inside its samples still plays the samples it holds; the
    // cut is logged (once, though the file is opened again).
    if (!data.IsComplete())
        ErrOutOnce("ztMmioFile::open %sのデータチャンクが途中で切れている(%zu / %u バイト)",
                   m_strFileName.c_str(), data.size, static_cast<unsigned>(data.declared));
    m_format = format;
    m_dwDataSize = static_cast<DWORD>(data.size);
    m_dwDataPos = static_cast<DWORD>(data.body);
    m_dwPos = m_dwDataPos;
    m_bOpen = true;
    return true;
}

DWORD ztMmioFile::Read(BYTE* buffer, DWORD size)
{
    if (!m_bOpen || !buffer) return 0;
    const DWORD end = m_dwDataPos + m_dwDataSize;
    // The count is cut at the end of the data chunk, so at the end every read answers 0.
    const DWORD n = std::min(size, end - m_dwPos);
    if (n > 0) std::memcpy(buffer, static_cast<const BYTE*>(m_file.GetMemory()) + m_dwPos, n);
    m_dwPos += n;
    return n;
}

int ztMmioFile::Rewind()
{
    if (!m_bOpen) return -1;
    m_dwPos = m_dwDataPos;
    // Answers the absolute file offset of the data start, while GetCurrentPos answers an offset
    // relative to the data.
    return static_cast<int>(m_dwPos);
}

int ztMmioFile::Seek(LONG offset)
{
    if (!m_bOpen) return -1;
    const std::int64_t to = static_cast<std::int64_t>(m_dwPos) + offset;
    // The move is relative and clamped to the data chunk: with data at 44 and a position of 100,
    // an offset of -100 gives 44.
    m_dwPos = static_cast<DWORD>(
        std::clamp<std::int64_t>(to, m_dwDataPos, std::int64_t{m_dwDataPos} + m_dwDataSize));
    return static_cast<int>(m_dwPos);
}

int ztMmioFile::GetCurrentPos()
{
    if (!m_bOpen) return -1;
    Err.Out("gcp dwDataPos %d", static_cast<int>(m_dwDataPos));
    return static_cast<int>(m_dwPos - m_dwDataPos);
}

const platform::WaveFormat* ztMmioFile::GetFormat()
{
    return m_bOpen ? &m_format : nullptr;
}

} // namespace zeltLib
