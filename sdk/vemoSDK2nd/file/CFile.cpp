/*
 * Loads a whole file into one block and serves it through a cursor as lines, quoted text or bytes.
 * The file comes from disk, from an archive found by FindInArchives (unpacked with LZSS when
 * packed), or from a block of memory registered under a "!address,size" name. Data that begins
 * with the VPK marker is unscrambled in place, and GetMemory, GetSize and Rewind then skip the
 * marker. Open and WriteString work on a separate stdio stream. Close releases whichever of these
 * is held and deletes a temporary copy made by MakeTempFile.
 */
#include "file/CFile.h"

#include "file/ArchiveLookup.h"
#include "file/FilePath.h"
#include "file/Lzss.h"
#include "file/Vpk1.h"
#include "log/CErrorLog.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace {

// The memory blocks that "!" names may read. A name is only a pair of numbers
// taken from outside text, so it may only name memory the program offered.
struct SMemoryBlock
{
    std::uintptr_t address;
    std::size_t size;
};
// Guards g_blocks for RegisterMemoryBlock, UnregisterMemoryBlock and IsRegistered.
std::mutex g_blockLock;
std::vector<SMemoryBlock> g_blocks;

bool IsRegistered(std::uintptr_t address, std::size_t size)
{
    std::lock_guard<std::mutex> guard(g_blockLock);
    for (const SMemoryBlock& b : g_blocks)
        if (address >= b.address && address - b.address <= b.size && size <= b.size - (address - b.address))
            return true;
    return false;
}

// Reads hexadecimal digits (optionally after "0x") at text[*pos]; false when
// there are none or the value exceeds max.
bool ParseHex(const std::string& text, std::size_t* pos, std::uint64_t max, std::uint64_t* value)
{
    std::size_t i = *pos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    std::uint64_t v = 0;
    const std::size_t start = i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // Rejects the digit before shifting, because any v above max >> 4 would exceed max after
        // the shift.
        if (v > (max >> 4)) return false;
        v = (v << 4) | static_cast<std::uint64_t>(digit);
    }
    // No digits at all, including a bare "0x", is a failure.
    if (i == start || v > max) return false;
    *pos = i;
    *value = v;
    return true;
}

bool IsLead(char c)
{
    return platform::IsSjisLeadByte(static_cast<unsigned char>(c));
}

} // namespace

CFile::CFile()
    : m_lpStream(nullptr), m_lpData(nullptr), m_dwSize(0), m_nCursor(0), m_bScrambled(false),
      m_bTemporary(false), m_bFromArchive(false), m_bMemoryBlock(false)
{
}

CFile::~CFile()
{
    Close();
}

int CFile::Open(const std::string& name, const std::string& mode)
{
    // Any earlier data, stream or temporary copy is released first; 0 is returned on success and 1
    // when the file cannot be opened.
    Close();
    const std::string full = MakeFullPath(name);
    m_lpStream = platform::OpenFile(full, mode);
    if (m_lpStream == nullptr) return 1;
    m_strName = full;
    return 0;
}

int CFile::Write(const std::string& name, const void* data, DWORD size)
{
    // Returns 1 when the file cannot be created, 2 on a short write and 3 when closing fails; a
    // size of 0 leaves an empty file.
    std::FILE* f = platform::OpenFile(MakeFullPath(name), "wb");
    if (f == nullptr) return 1;
    if (size > 0 && std::fwrite(data, 1, size, f) != size) {
        std::fclose(f);
        return 2;
    }
    if (std::fclose(f) != 0) return 3;
    return 0;
}

int CFile::WriteString(const std::string& text)
{
    if (m_lpStream == nullptr) return -1;
    if (text.empty()) return 0;
    return std::fwrite(text.data(), 1, text.size(), m_lpStream) == text.size() ? 0 : 1;
}

int CFile::Close()
{
    // With a stream open only the stream is closed, and its fclose result is returned.
    if (m_lpStream != nullptr) {
        const int result = std::fclose(m_lpStream);
        m_lpStream = nullptr;
        return result;
    }
    if (m_bMemoryBlock) {
        // A registered block is borrowed, so its pointer is cleared before the delete[] below can
        // reach it.
        m_lpData = nullptr;
        m_dwSize = 0;
        m_nCursor = 0;
        m_bMemoryBlock = false;
    }
    if (m_lpData != nullptr) {
        delete[] m_lpData;
        m_lpData = nullptr;
        m_dwSize = 0;
        m_nCursor = 0;
    }
    if (m_bTemporary) {
        m_bTemporary = false;
        Delete(m_strName);
    }
    m_bFromArchive = false;
    return 0;
}

int CFile::ReadMemoryBlock(const std::string& name)
{
    // Position 1 skips the "!"; every parse or registration failure returns 6. The block is never
    // unscrambled, even if it starts with the marker.
    std::size_t pos = 1;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    if (!ParseHex(name, &pos, UINTPTR_MAX, &address)) return 6;
    if (pos >= name.size() || name[pos] != ',') return 6;
    ++pos;
    if (!ParseHex(name, &pos, 0xFFFFFFFFu, &size)) return 6;
    if (!IsRegistered(static_cast<std::uintptr_t>(address), static_cast<std::size_t>(size))) return 6;
    m_lpData = reinterpret_cast<BYTE*>(static_cast<std::uintptr_t>(address));
    m_dwSize = static_cast<DWORD>(size);
    m_bMemoryBlock = true;
    m_bScrambled = false;
    m_nCursor = 0;
    return 0;
}

int CFile::Read(const std::string& name)
{
    if (name.empty()) return -1;
    Close();
    m_strName = name;
    // A file on disk is preferred over any archive entry of the same name. The results are 1 not
    // found, 2 too large, 3 no memory, 4 read or unpack failed, and 5 close failed.
    if (name[0] == '!') return ReadMemoryBlock(name);
    m_bMemoryBlock = false;

    const std::string full = MakeFullPath(name);
    std::FILE* f = platform::OpenFile(full, "rb");
    SArchiveEntry entry;
    DWORD size = 0;
    if (f != nullptr) {
        std::uint64_t length = 0;
        // The data's size is a 32-bit count, and one byte more is allocated.
        if (!platform::GetFileSize(f, &length) || length >= 0xFFFFFFFFu) {
            std::fclose(f);
            return 2;
        }
        size = static_cast<DWORD>(length);
    } else {
        if (!FindInArchives(full, &entry)) return 1;
        f = entry.lpArchive;
        m_bFromArchive = true;
        size = entry.dwSize;
    }

    BYTE* block = new (std::nothrow) BYTE[static_cast<std::size_t>(size) + 1];
    if (block == nullptr) {
        std::fclose(f);
        Close();
        return 3;
    }
    // The extra zero byte terminates the data, so it can be read as text.
    block[size] = 0;
    m_lpData = block;
    m_dwSize = size;

    // bPacked is only ever true for an archive entry; a file read from disk keeps the default.
    if (entry.bPacked) {
        std::unique_ptr<BYTE[]> packed(new (std::nothrow)
                                           BYTE[entry.dwStoredSize > 0 ? entry.dwStoredSize : 1]);
        if (!packed) {
            std::fclose(f);
            Close();
            return 3;
        }
        const bool read = std::fread(packed.get(), 1, entry.dwStoredSize, f) == entry.dwStoredSize;
        if (!read || (size > 0 && LzssDecode(packed.get(), entry.dwStoredSize, block, size) != LZSS_OK)) {
            Err.Out("CFile::Read アーカイブの %s を展開できない", name.c_str());
            std::fclose(f);
            Close();
            return 4;
        }
    } else if (size > 0 && std::fread(block, 1, size, f) != size) {
        std::fclose(f);
        Close();
        return 4;
    }
    if (std::fclose(f) != 0) {
        Close();
        return 5;
    }

    if (m_dwSize >= kVpkMarkerSize && std::memcmp(m_lpData, kVpkMarker, kVpkMarkerSize) == 0) {
        m_bScrambled = true;
        for (DWORD i = kVpkMarkerSize; i < m_dwSize; ++i)
            m_lpData[i] = VpkUnscrambleByte(m_lpData[i]);
        m_nCursor = kVpkMarkerSize;
    } else {
        m_bScrambled = false;
        m_nCursor = 0;
    }
    return 0;
}

void* CFile::GetMemory()
{
    if (m_lpData == nullptr) return nullptr;
    return m_bScrambled ? m_lpData + kVpkMarkerSize : m_lpData;
}

DWORD CFile::GetSize()
{
    return m_bScrambled ? m_dwSize - kVpkMarkerSize : m_dwSize;
}

int CFile::ReadLineString(std::string& line)
{
    if (m_lpData == nullptr) return 3;
    if (m_nCursor >= m_dwSize) return 1;
    const char* text = reinterpret_cast<const char*>(m_lpData);
    std::size_t i = m_nCursor;
    // Lines end only at CR LF, and a lone LF stays in the line. A last line without CR LF moves
    // the cursor past the end, so the next call returns 1.
    while (i < m_dwSize && !(text[i] == '\r' && i + 1 < m_dwSize && text[i + 1] == '\n'))
        ++i;
    line.assign(text + m_nCursor, i - m_nCursor);
    m_nCursor = i + 2;
    return 0;
}

int CFile::ReadLine(char* buffer, int size)
{
    if (m_lpData == nullptr) return 3;
    if (m_nCursor >= m_dwSize) return 1;
    if (buffer == nullptr || size <= 0) return 2;
    const char* text = reinterpret_cast<const char*>(m_lpData);
    std::size_t i = m_nCursor;
    // A line that does not fit fills size - 1 bytes and returns 2, with the cursor left mid-line:
    // with size 4 and the line "abcdef", this call gives "abc" and the next gives "def".
    for (int n = 0; n < size - 1; ++n) {
        if (i >= m_dwSize || (text[i] == '\r' && i + 1 < m_dwSize && text[i + 1] == '\n')) {
            buffer[n] = 0;
            m_nCursor = i + 2;
            return 0;
        }
        buffer[n] = text[i++];
    }
    buffer[size - 1] = 0;
    m_nCursor = i;
    return 2;
}

int CFile::ReadQuotedText(char* text, int size)
{
    if (text == nullptr || size <= 0) return 1;
    text[0] = 0;
    char line[256];
    if (ReadLine(line, sizeof line) != 0) return 1;
    // The first character, taken to be the opening quote, is dropped unchecked. Lines are joined
    // with newlines until one ends with a quote. A line of 256 bytes or more, the end of the data,
    // or a result that does not fit in size bytes returns 1.
    if (std::strcmp(line, "\"END\"") == 0) return 1;
    std::string result(line[0] != 0 ? line + 1 : line);
    while (result.empty() || result.back() != '"') {
        if (ReadLine(line, sizeof line) != 0) return 1;
        result += '\n';
        result += line;
    }
    result.pop_back();
    if (result.size() >= static_cast<std::size_t>(size)) return 1;
    std::memcpy(text, result.c_str(), result.size() + 1);
    return 0;
}

void* CFile::Rewind()
{
    m_nCursor = m_bScrambled ? kVpkMarkerSize : 0;
    return m_lpData != nullptr ? m_lpData + m_nCursor : nullptr;
}

int CFile::ReadBytes(void* destination, DWORD count)
{
    if (m_lpData == nullptr) return 2;
    // Fewer than count bytes left copies nothing and returns 1, which includes any count once the
    // cursor is at the end.
    if (m_nCursor >= m_dwSize || count > m_dwSize - m_nCursor) return 1;
    if (count > 0) std::memcpy(destination, m_lpData + m_nCursor, count);
    m_nCursor += count;
    return 0;
}

int CFile::Scramble()
{
    if (m_lpData == nullptr || m_bScrambled) return 1;
    // Data that is already scrambled, or that starts with the marker, is refused with 1.
    if (m_dwSize >= kVpkMarkerSize && std::memcmp(m_lpData, kVpkMarker, kVpkMarkerSize) == 0) return 1;
    const DWORD size = m_dwSize;
    if (size > 0xFFFFFFFFu - kVpkMarkerSize - 1) return 1;
    BYTE* block = new (std::nothrow) BYTE[static_cast<std::size_t>(size) + kVpkMarkerSize + 1];
    if (block == nullptr) return 1;
    std::memcpy(block, kVpkMarker, kVpkMarkerSize);
    for (DWORD i = 0; i < size; ++i)
        block[kVpkMarkerSize + i] = VpkScrambleByte(m_lpData[i]);
    block[size + kVpkMarkerSize] = 0;
    // Close releases the old block, along with any temporary file or registered block.
    // m_bScrambled stays false, so GetMemory and GetSize expose the marker together with the
    // scrambled bytes.
    Close();
    m_lpData = block;
    m_dwSize = size + kVpkMarkerSize;
    m_nCursor = 0;
    m_bScrambled = false;
    return 0;
}

int CFile::Delete(const std::string& name)
{
    if (name.empty()) return -1;
    return platform::RemoveFile(MakeFullPath(name)) ? 0 : 1;
}

int CFile::MakeTempFile()
{
    if (m_lpData == nullptr) return 1;
    // Only data with no file of its own is written to a temporary file; Close then drops the data,
    // and the next Close deletes the file named by m_strName.
    if (m_bFromArchive || m_bMemoryBlock) {
        std::string temp;
        if (MakeTempFileName(temp) != 0) return 2;
        if (Save(temp) != 0) {
            platform::RemoveFile(temp);
            return 2;
        }
        Close();
        m_bTemporary = true;
        m_strName = temp;
        return 0;
    }
    Close();
    return 0;
}

int CFile::ReadToVector(const std::string& name, std::vector<BYTE>& data)
{
    const int result = Read(name);
    if (result != 0) return result;
    const BYTE* p = static_cast<const BYTE*>(GetMemory());
    // Copies the data as GetMemory shows it, without the marker.
    data.assign(p, p + GetSize());
    return 0;
}

int CFile::WriteLines(const std::string& name, const std::vector<std::string>& lines)
{
    // Unlike Write, the name is not passed through MakeFullPath, and no separators are added
    // between lines.
    std::FILE* f = platform::OpenFile(name, "w");
    if (f == nullptr) return 1;
    for (const std::string& line : lines) {
        if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f) != line.size()) {
            std::fclose(f);
            return 2;
        }
    }
    return std::fclose(f) == 0 ? 0 : 2;
}

int CFile::WriteVector(const std::string& name, const std::vector<BYTE>& data)
{
    return Write(name, data.data(), static_cast<DWORD>(data.size()));
}

std::string CFile::GetPureFileNameOf(const std::string& path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        // A lead byte skips its trail byte, so a trail byte equal to '\\' is not taken as a
        // separator. "dir\\a.txt" gives "a.txt", and a path ending in a separator gives an empty
        // string.
        if (IsLead(path[i])) {
            i += 2;
            continue;
        }
        if (path[i] == '\\' || path[i] == '/') start = i + 1;
        ++i;
    }
    return start >= path.size() ? std::string() : path.substr(start);
}

std::string CFile::GetSuffixOf(const std::string& path)
{
    const std::string name = GetPureFileNameOf(path);
    const std::size_t dot = name.rfind('.');
    // Only the part after the last dot counts: "a.tar.gz" gives "gz", and a name without a dot
    // gives an empty string.
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFile::RegisterMemoryBlock(void* data, DWORD size)
{
    {
        std::lock_guard<std::mutex> guard(g_blockLock);
        g_blocks.push_back({reinterpret_cast<std::uintptr_t>(data), size});
    }
    char name[48];
    // Produces the name that ReadMemoryBlock parses; a block at 0x1234 of 16 bytes becomes
    // "!1234,10". Registering the same block twice adds a second entry.
    std::snprintf(name, sizeof name, "!%llx,%x",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(data)), size);
    return name;
}

void CFile::UnregisterMemoryBlock(void* data)
{
    std::lock_guard<std::mutex> guard(g_blockLock);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(data);
    for (auto it = g_blocks.begin(); it != g_blocks.end(); ++it) {
        // Only the first entry at that address is removed.
        if (it->address == address) {
            g_blocks.erase(it);
            return;
        }
    }
}
