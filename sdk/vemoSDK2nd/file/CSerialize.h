#pragma once

#include "file/CArchive.h"

#include <string>
#include <vector>

// A byte-stream archive in memory. In storing mode values are appended to the
// buffer; in loading mode they are read back in the same order. The format is
// little-endian with no header, tags or padding: int 4 bytes, char 1, short 2,
// a string's bytes and a 0, a vector its count (int) and its elements.
//
// Loaded streams are outside data: every read is bounded by the buffer. A read
// past the end, a string without its terminating 0 or a vector count that the
// remaining bytes cannot hold marks the archive failed; from then on loads
// yield zeros and leave vectors and strings unchanged. Check IsFailed after
// loading.
class CSerialize
{
  public:
    CSerialize() { Clear(); }
    virtual ~CSerialize() {}

    // Empties the buffer and returns to storing mode.
    void Clear()
    {
        m_buffer.clear();
        m_bStoring = true;
        m_nReadPos = 0;
        m_bFailed = false;
    }
    // Switches to loading from the start of the buffer.
    void StartLoad()
    {
        m_bStoring = false;
        m_nReadPos = 0;
        m_bFailed = false;
    }

    CSerialize& Serialize(CArchive& object)
    {
        object.Serialize(*this);
        return *this;
    }
    CSerialize& SerializeInt(int& v);
    CSerialize& SerializeChar(char& v);
    CSerialize& SerializeShort(short& v);
    CSerialize& SerializeString(std::string& v);
    CSerialize& SerializeIntVector(std::vector<int>& v);
    CSerialize& SerializeByteVector(std::vector<unsigned char>& v);
    CSerialize& SerializeStringVector(std::vector<std::string>& v);
    CSerialize& SerializeShortVector(std::vector<short>& v);

    // Writes the buffer to a file; CFile::Write's results (0 ok). The bytes go
    // to a new file beside the target that then replaces it, so a failed or
    // interrupted save leaves the previous file as it was.
    int Save(const std::string& name);
    // Reads a whole file into the buffer; CFile::Read's results (0 ok). The
    // mode and read position are not changed.
    int Load(const std::string& name);

    bool IsStoring() const { return m_bStoring; }
    bool IsFailed() const { return m_bFailed; }
    int GetReadPos() const { return m_nReadPos; }
    std::vector<unsigned char>& GetBuffer() { return m_buffer; }
    const std::vector<unsigned char>& GetBuffer() const { return m_buffer; }

  private:
    // Copies n bytes at the read position into out, or marks the archive
    // failed (and zero-fills out) when fewer remain.
    bool ReadBytes(void* out, int n);
    int Remaining() const { return static_cast<int>(m_buffer.size()) - m_nReadPos; }
    // Loads a vector count; false (archive failed) when negative or when the
    // rest of the stream cannot hold that many elements of minSize bytes.
    bool LoadCount(int& count, int minSize);
    void StoreCount(std::size_t n);

    std::vector<unsigned char> m_buffer;
    bool m_bStoring;
    int m_nReadPos;
    bool m_bFailed;
};
