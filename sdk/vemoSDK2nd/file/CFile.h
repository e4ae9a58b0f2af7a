#pragma once

#include "file/IFile.h"

// A file of the kit. Names are the kit's Windows-form paths, made absolute
// against the kit's current directory (file/FilePath.h).
//
// Read loads a whole file into one block; the byte after the block is 0, so
// text can be scanned as a zero-terminated string. A file missing on disk is
// looked up in the archives of its enclosing directories. Data in the
// scrambled form (marker "VPK1") is turned back into plain data; GetMemory and
// GetSize then skip the marker. A name "!<address>,<size>" (both hexadecimal)
// reads a memory block that the program registered with RegisterMemoryBlock.
//
// Read results: -1 empty name; 0 ok; 1 not found on disk nor in any enclosing
// archive; 2 the size could not be read; 3 out of memory; 4 a read failed (also
// packed data that ends too soon); 5 closing failed; 6 a "!" name that is not a
// registered memory block. After 2 to 5 nothing stays loaded. Nothing is
// logged: callers report failures.
class CFile : public IFile
{
  public:
    CFile();
    ~CFile() override;

    // Closes, then opens a C stream on the file with fopen's mode letters (r,
    // w, a, '+'). 0 ok, 1 cannot be opened.
    int Open(const std::string& name, const std::string& mode) override;
    // Writes the bytes to the file, truncating or creating it. 0 ok, 1 could be
    // neither opened nor created, 2 the write failed, 3 closing failed.
    int Write(const std::string& name, const void* data, DWORD size) override;
    // Writes the text as it stands into the stream of Open. -1 no stream, 0 ok,
    // 1 write error.
    int WriteString(const std::string& text) override;
    // Closes the stream (returning fclose's result), or frees the data (a
    // caller's memory block is only forgotten) and deletes a temporary copy.
    // The name stays.
    int Close() override;
    std::FILE* GetFilePtr() override { return m_lpStream; }
    int Read(const std::string& name) override;
    std::string GetName() override { return m_strName; }
    std::string GetPureFileName() override { return GetPureFileNameOf(m_strName); }
    std::string GetSuffix() override { return GetSuffixOf(m_strName); }
    void* GetMemory() override;
    DWORD GetSize() override;
    // The next line, up to CR LF (only that pair ends a line) or the end of the
    // data. 0 line read, 1 end of data, 3 nothing loaded.
    int ReadLineString(std::string& line) override;
    // The next line into a buffer of size bytes. 0 line read, 1 end of data, 2
    // the line has size - 1 or more characters (size - 1 of them are in the
    // buffer and the rest follows on the next call), 3 nothing loaded.
    int ReadLine(char* buffer, int size) override;
    // Reads one text in double quotes that may span lines (joined with line
    // feeds) into text, a buffer of size bytes. 1 at the end of the data, at a
    // line "END" in quotes, at a line of 255 characters or more, or when the
    // text and its terminating zero do not fit (text is then empty); else 0.
    int ReadQuotedText(char* text, int size) override;
    void* Rewind() override;
    // Copies count bytes from the cursor and advances it. 0 ok, 1 fewer than
    // count bytes are left (nothing is copied), 2 nothing loaded.
    int ReadBytes(void* destination, DWORD count) override;
    int Save(const std::string& name) override { return Write(name, GetMemory(), GetSize()); }
    // Turns the data into the scrambled file image ("VPK1" and every byte
    // scrambled), which GetMemory, GetSize and Save then cover. 0 done, 1
    // refused (nothing loaded, already scrambled, out of memory).
    int Scramble() override;
    // -1 empty name, 0 deleted, 1 failed.
    int Delete(const std::string& name) override;
    // Makes sure that a disk file with the data exists under GetName(): data
    // from an archive or a memory block is saved to a new temporary file
    // (deleted by the next Close); data from a disk file is freed. 0 ok, 1
    // nothing loaded, 2 the temporary file could not be made or written.
    int MakeTempFile() override;
    int ReadToVector(const std::string& name, std::vector<BYTE>& data) override;
    // Writes every string as it stands to the file named as given (a relative
    // name is taken from the process's working directory). 0 ok, 1 could not
    // open, 2 a write failed.
    int WriteLines(const std::string& name, const std::vector<std::string>& lines) override;
    int WriteVector(const std::string& name, const std::vector<BYTE>& data) override;

    // The text after the last separator (the whole path when there is none).
    static std::string GetPureFileNameOf(const std::string& path);
    // The file name's text after its last "."; empty when it has none.
    static std::string GetSuffixOf(const std::string& path);

    // Lets Read accept the returned name "!<address>,<size>" for this block
    // (or any part of it) until it is unregistered. The caller keeps the block
    // alive meanwhile.
    static std::string RegisterMemoryBlock(void* data, DWORD size);
    static void UnregisterMemoryBlock(void* data);

  private:
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    int ReadMemoryBlock(const std::string& name);

    std::FILE* m_lpStream;
    BYTE* m_lpData;
    DWORD m_dwSize;
    std::size_t m_nCursor; // offset of the read cursor in the data (may lie past its end)
    std::string m_strName;
    bool m_bScrambled;
    bool m_bTemporary;
    bool m_bFromArchive;
    bool m_bMemoryBlock;
};
