/*
 * Implements the archive's typed reads and writes over one byte vector. In storing mode each
 * Serialize call appends bytes. In loading mode it copies them out at m_nReadPos through
 * ReadBytes, which sets m_bFailed instead of reading past the end. Vectors go out as a count and
 * then the elements, and LoadCount checks a loaded count against the bytes left before anything is
 * resized. Save writes the buffer through CFile to a temporary file and swaps it in; Load only
 * fills the buffer, so StartLoad must come before values are read back.
 */
#include "file/CSerialize.h"

#include "file/CFile.h"
#include "file/FilePath.h"
#include "platform/files/FileSystem.h"

#include <cstring>

namespace {
template <class T> void AppendLE(std::vector<unsigned char>& buf, T v)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T)); // the platform is little-endian
    buf.insert(buf.end(), bytes, bytes + sizeof(T));
}
} // namespace

bool CSerialize::ReadBytes(void* out, int n)
{
    // Once the archive has failed, every later read fails too, so a caller can check IsFailed once
    // at the end; out is still zeroed so the caller's variable is defined.
    if (m_bFailed || n > Remaining()) {
        m_bFailed = true;
        std::memset(out, 0, n);
        return false;
    }
    std::memcpy(out, m_buffer.data() + m_nReadPos, n);
    m_nReadPos += n;
    return true;
}

void CSerialize::StoreCount(std::size_t n)
{
    // The count goes out as a 4-byte int, the same form LoadCount reads back.
    AppendLE(m_buffer, static_cast<int>(n));
}

bool CSerialize::LoadCount(int& count, int minSize)
{
    if (!ReadBytes(&count, 4)) return false;
    // Dividing instead of multiplying keeps the check from overflowing. Example: 10 bytes left and
    // minSize 4 allow at most 2 elements, so a count of 3 fails here before any resize.
    if (count < 0 || count > Remaining() / minSize) {
        m_bFailed = true;
        return false;
    }
    return true;
}

CSerialize& CSerialize::SerializeInt(int& v)
{
    if (m_bStoring)
        AppendLE(m_buffer, v);
    else
        ReadBytes(&v, 4);
    return *this;
}

CSerialize& CSerialize::SerializeChar(char& v)
{
    if (m_bStoring)
        m_buffer.push_back(static_cast<unsigned char>(v));
    else
        ReadBytes(&v, 1);
    return *this;
}

CSerialize& CSerialize::SerializeShort(short& v)
{
    if (m_bStoring)
        AppendLE(m_buffer, v);
    else
        ReadBytes(&v, 2);
    return *this;
}

CSerialize& CSerialize::SerializeString(std::string& v)
{
    if (m_bStoring) {
        m_buffer.insert(m_buffer.end(), v.begin(), v.end());
        m_buffer.push_back(0);
        return *this;
    }
    // A string is read only when its text and its terminating 0 both lie in the buffer; otherwise
    // v keeps its value.
    if (m_bFailed) return *this;
    const unsigned char* begin = m_buffer.data() + m_nReadPos;
    const void* zero = std::memchr(begin, 0, Remaining());
    if (zero == nullptr) {
        m_bFailed = true;
        return *this;
    }
    // Example: the bytes 'a', 'b', 0 give len 2, and the read position moves 3, over the
    // terminator.
    const int len = static_cast<int>(static_cast<const unsigned char*>(zero) - begin);
    v.assign(reinterpret_cast<const char*>(begin), len);
    m_nReadPos += len + 1;
    return *this;
}

CSerialize& CSerialize::SerializeIntVector(std::vector<int>& v)
{
    if (m_bStoring) {
        StoreCount(v.size());
        for (int e : v)
            AppendLE(m_buffer, e);
        return *this;
    }
    int count;
    // LoadCount has proved that count * 4 bytes remain, so the element reads below cannot fail.
    if (!LoadCount(count, 4)) return *this;
    v.resize(count);
    for (int& e : v)
        ReadBytes(&e, 4);
    return *this;
}

CSerialize& CSerialize::SerializeByteVector(std::vector<unsigned char>& v)
{
    if (m_bStoring) {
        StoreCount(v.size());
        m_buffer.insert(m_buffer.end(), v.begin(), v.end());
        return *this;
    }
    int count;
    if (!LoadCount(count, 1)) return *this;
    v.resize(count);
    // Skipped for a count of 0, so no copy is made into an empty vector's storage.
    if (count > 0) ReadBytes(v.data(), count);
    return *this;
}

CSerialize& CSerialize::SerializeStringVector(std::vector<std::string>& v)
{
    if (m_bStoring) {
        StoreCount(v.size());
        for (std::string& e : v)
            SerializeString(e);
        return *this;
    }
    int count;
    // Each string takes at least its terminating 0, hence minSize 1. The strings can still fail
    // one by one, so they are loaded into a separate vector that replaces v only when all of them
    // loaded.
    if (!LoadCount(count, 1)) return *this;
    std::vector<std::string> loaded(count);
    for (std::string& e : loaded)
        SerializeString(e);
    if (!m_bFailed) v.swap(loaded);
    return *this;
}

CSerialize& CSerialize::SerializeShortVector(std::vector<short>& v)
{
    if (m_bStoring) {
        StoreCount(v.size());
        for (short e : v)
            AppendLE(m_buffer, e);
        return *this;
    }
    int count;
    if (!LoadCount(count, 2)) return *this;
    v.resize(count);
    for (short& e : v)
        ReadBytes(&e, 2);
    return *this;
}

int CSerialize::Save(const std::string& name)
{
    const std::string full = MakeFullPath(name);
    // The bytes go first to a file of the same name with ".tmp" added, in the same directory.
    const std::string temp = full + ".tmp";
    CFile file;
    const int result = file.WriteVector(temp, m_buffer);
    if (result != 0) {
        file.Delete(temp);
        return result;
    }
    // 1 is returned when the replacement fails; on both failure paths the temporary file is
    // removed.
    if (!platform::ReplaceFile(temp, full)) {
        file.Delete(temp);
        return 1;
    }
    return 0;
}

int CSerialize::Load(const std::string& name)
{
    CFile file;
    // The name is passed to CFile as given, without MakeFullPath, unlike in Save.
    return file.ReadToVector(name, m_buffer);
}
