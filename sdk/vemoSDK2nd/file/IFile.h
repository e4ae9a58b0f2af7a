#pragma once

#include "platform/Types.h"

#include <cstdio>
#include <string>
#include <vector>

// The kit's way to read and write files. Reading loads a whole file (from disk,
// from an enclosing archive or from a registered memory block) into one block
// with a read cursor; a second mode writes text through a C stream. See CFile.
class IFile
{
  public:
    virtual int Open(const std::string& name, const std::string& mode) = 0;
    virtual int Write(const std::string& name, const void* data, DWORD size) = 0;
    virtual int WriteString(const std::string& text) = 0;
    virtual int Close() = 0;
    virtual std::FILE* GetFilePtr() = 0;
    virtual int Read(const std::string& name) = 0;
    virtual std::string GetName() = 0;
    virtual std::string GetPureFileName() = 0;
    virtual std::string GetSuffix() = 0;
    virtual void* GetMemory() = 0;
    virtual DWORD GetSize() = 0;
    virtual int ReadLineString(std::string& line) = 0;
    virtual int ReadLine(char* buffer, int size) = 0;
    virtual int ReadQuotedText(char* text, int size) = 0;
    virtual void* Rewind() = 0;
    virtual int ReadBytes(void* destination, DWORD count) = 0;
    virtual int Save(const std::string& name) = 0;
    virtual int Scramble() = 0;
    virtual int Delete(const std::string& name) = 0;
    virtual int MakeTempFile() = 0;
    virtual int ReadToVector(const std::string& name, std::vector<BYTE>& data) = 0;
    virtual int WriteLines(const std::string& name, const std::vector<std::string>& lines) = 0;
    virtual int WriteVector(const std::string& name, const std::vector<BYTE>& data) = 0;
    virtual ~IFile() {}
};
