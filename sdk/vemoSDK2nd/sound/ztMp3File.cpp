/*
 * Opens an MPEG audio file from disk and reads only its first frame header to build a layer-3 wave
 * format. The bytes between the tags are then handed out as raw data. Open skips an ID3v2 tag at
 * the start, drops a 128-byte ID3v1 tag at the end and the first 4-byte frame header, and leaves
 * the stream at the data start. Read, Seek and Rewind then move within that span, with m_dwRemain
 * counting the bytes not yet read.
 */
#include "sound/ztMp3File.h"

#include "log/CErrorLog.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"
#include "platform/audio/MpegAudioHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zeltLib {

namespace {

constexpr DWORD kTrailingTagBytes = 128;
constexpr WORD kMpegLayer3Id = 1;              // the MPEG layer-3 format's ID field
constexpr DWORD kMpegLayer3FlagPaddingOff = 2; // frames described without padding
constexpr WORD kMpegLayer3CodecDelay = 1393;

// True only when the seek succeeds and every requested byte arrives; a short read counts as
// failure.
bool ReadAt(std::FILE* f, long offset, BYTE* buffer, std::size_t bytes)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(buffer, 1, bytes, f) == bytes;
}

void Put16(std::vector<BYTE>& v, std::size_t at, DWORD value)
{
    v[at] = static_cast<BYTE>(value);
    v[at + 1] = static_cast<BYTE>(value >> 8);
}

} // namespace

ztMp3File::~ztMp3File()
{
    Close();
}

void ztMp3File::CloseHandle()
{
    if (m_hFile) std::fclose(m_hFile);
    m_hFile = nullptr;
}

bool ztMp3File::Close()
{
    if (!m_bOpen) return false;
    CloseHandle();
    m_bOpen = false;
    return true;
}

bool ztMp3File::Open(const char* filename)
{
    Close();
    CloseHandle();
    m_bTrailingTag = false;
    m_hFile = platform::OpenFile(MakeFullPath(filename ? filename : ""), "rb");
    if (!m_hFile) return false;
    std::uint64_t fileSize = 0;
    // Sizes beyond 0x7FFFFFFF are refused, so every offset fits the long that fseek takes.
    if (!platform::GetFileSize(m_hFile, &fileSize) || fileSize > 0x7FFFFFFF) {
        CloseHandle();
        return false;
    }
    DWORD size = static_cast<DWORD>(fileSize);
    DWORD start = 0;
    if (size <= kTrailingTagBytes) {
        CloseHandle();
        return false;
    }
    BYTE head[10];
    if (!ReadAt(m_hFile, 0, head, sizeof head)) {
        CloseHandle();
        Err.Out("ztMp3Fileでファイル読み込みに失敗");
        return false;
    }
    if (head[0] == 'I') {
        if (head[1] != 'D' || head[2] != '3') {
            CloseHandle();
            return false;
        }
        // The ID3v2 size is synchsafe: four bytes of 7 bits each. Bytes 00 00 02 01 give 2*128+1 =
        // 257, and the 10-byte header makes 267. A version 4 tag with the footer flag set adds 10
        // more.
        DWORD tag = ((static_cast<DWORD>(head[6]) * 128 + head[7]) * 128 + head[8]) * 128 + head[9];
        tag += (head[3] >= 4 && (head[5] & 0x10)) ? 20 : 10;
        // The bytes after the tag must outrun an ID3v1 tag, else the file is refused.
        if (static_cast<std::uint64_t>(size) <= static_cast<std::uint64_t>(tag) + kTrailingTagBytes) {
            CloseHandle();
            return false;
        }
        if (!ReadAt(m_hFile, static_cast<long>(tag), head, 4)) {
            CloseHandle();
            Err.Out("ztMp3Fileでファイル読み込みに失敗");
            return false;
        }
        size -= tag;
        start += tag;
    }

    // The first frame header: 11 sync bits, then version, layer, bit rate and
    // sample rate.
    if (head[0] != 0xFF || (head[1] & 0xE0) != 0xE0) {
        CloseHandle();
        return false;
    }
    platform::MpegVersion version;
    switch ((head[1] >> 3) & 3) {
    case 0:
        version = platform::MpegVersion::Mpeg25;
        break;
    case 2:
        version = platform::MpegVersion::Mpeg2;
        break;
    case 3:
        version = platform::MpegVersion::Mpeg1;
        break;
    default:
        CloseHandle();
        return false; // reserved version: no frame
    }
    // The layer field counts down: bits 3, 2 and 1 give layers 1, 2 and 3, and the reserved bits 0
    // give 4.
    const int layer = 4 - ((head[1] >> 1) & 3);
    if (layer == 4) {
        Err.Out("ztMp3File::Open MP3が無効なレイヤ");
        CloseHandle();
        return false;
    }
    const int bitrateIndex = head[2] >> 4;
    const DWORD rate = platform::MpegSampleRate(version, (head[2] >> 2) & 3);
    if (bitrateIndex == 15 || rate == 0) { // a forbidden bit rate or a reserved rate: no frame
        CloseHandle();
        return false;
    }
    const DWORD kbps = platform::MpegBitrateKbps(version, layer, bitrateIndex); // 0: free format

    platform::WaveFormat format;
    format.formatTag = platform::kFormatMpegLayer3;
    format.channels = (head[3] >> 6) == 3 ? 1 : 2;
    format.samplesPerSec = rate;
    // 128 kbps gives 16000 bytes per second; a free-format frame gives 0.
    format.avgBytesPerSec = kbps * 1000 / 8;
    format.blockAlign = 1;
    format.bitsPerSample = 0;
    format.extra.assign(12, 0);
    Put16(format.extra, 0, kMpegLayer3Id);
    Put16(format.extra, 2, kMpegLayer3FlagPaddingOff);
    // The layer-3 frame size without padding: 128 kbps at 44100 Hz gives 18432000 / 44100 = 417
    // bytes.
    Put16(format.extra, 6, kbps * 144000 / rate);
    Put16(format.extra, 8, 1);
    Put16(format.extra, 10, kMpegLayer3CodecDelay);

    BYTE tail[3];
    // The last 128 bytes of the whole file are checked even after an ID3v2 tag; size still exceeds
    // 128 here, so the subtraction cannot wrap.
    if (!ReadAt(m_hFile, static_cast<long>(fileSize - kTrailingTagBytes), tail, sizeof tail)) {
        CloseHandle();
        return false;
    }
    if (std::memcmp(tail, "TAG", 3) == 0) {
        m_bTrailingTag = true;
        size -= kTrailingTagBytes;
    }
    // The data starts after the first frame's header; a file too short to
    // hold one past its tags has no data.
    if (size < 4) {
        CloseHandle();
        return false;
    }
    size -= 4;
    start += 4;

    m_format = format;
    m_dwDataSize = m_dwRemain = size;
    m_dwDataStart = start;
    if (std::fseek(m_hFile, static_cast<long>(start), SEEK_SET) != 0) {
        CloseHandle();
        return false;
    }
    m_bOpen = true;
    return true;
}

DWORD ztMp3File::Read(BYTE* buffer, DWORD size)
{
    if (!m_bOpen || !buffer) return 0;
    const DWORD n = std::min(m_dwRemain, size);
    // A short read at end of file is no error: the bytes got are returned and counted, and
    // m_dwRemain never goes below 0 because n was capped by it.
    const std::size_t got = std::fread(buffer, 1, n, m_hFile);
    if (got < n && std::ferror(m_hFile)) {
        Err.Out("ztMp3File::readでファイル読み込みに失敗.%x", static_cast<unsigned>(errno));
        std::clearerr(m_hFile);
        return 0;
    }
    m_dwRemain -= static_cast<DWORD>(got);
    return static_cast<DWORD>(got);
}

int ztMp3File::Rewind()
{
    if (!m_bOpen) return -1;
    std::fseek(m_hFile, static_cast<long>(m_dwDataStart), SEEK_SET);
    m_dwRemain = m_dwDataSize;
    return 0;
}

int ztMp3File::Seek(LONG offset)
{
    if (offset == 0) return 0;
    if (!m_bOpen) return -1;
    // done is the count of data bytes read so far. With 1000 data bytes and 300 left, done is 700,
    // and an offset of +500 clamps to 1000, so nothing is left to read and the answer is the data
    // start plus 1000.
    const std::int64_t done = static_cast<std::int64_t>(m_dwDataSize) - m_dwRemain;
    const std::int64_t to = std::clamp<std::int64_t>(done + offset, 0, m_dwDataSize);
    m_dwRemain = static_cast<DWORD>(m_dwDataSize - to);
    const long position = static_cast<long>(m_dwDataStart + to);
    std::fseek(m_hFile, position, SEEK_SET);
    return static_cast<int>(position);
}

int ztMp3File::GetCurrentPos()
{
    if (!m_bOpen) return -1;
    // The count of data bytes read, not an offset inside the file.
    return static_cast<int>(m_dwDataSize - m_dwRemain);
}

const platform::WaveFormat* ztMp3File::GetFormat()
{
    return m_bOpen ? &m_format : nullptr;
}

} // namespace zeltLib
