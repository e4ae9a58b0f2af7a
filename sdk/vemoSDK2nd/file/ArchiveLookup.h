#pragma once

#include "platform/Types.h"

#include <cstdio>
#include <string>

// The kit's archives. Any directory may be shipped as one file beside it, named
// like the directory with the extension dat (the archive of Z:\game\data\ is
// Z:\game\data.dat). An archive holds the magic "vemopack", "vemopkEx" or
// "vemopkDx" (8 bytes), an entry count and one record per entry (name, data
// offset, size and, in the last two formats, the stored size: an entry whose
// two sizes differ is LZSS-packed). All numbers are 32-bit little-endian.

// An entry found in an archive.
struct SArchiveEntry
{
    std::FILE* lpArchive = nullptr; // open, positioned at the entry's stored bytes
    DWORD dwSize = 0;               // bytes of the file
    DWORD dwStoredSize = 0;         // bytes stored in the archive
    bool bPacked = false;           // the stored bytes are LZSS-packed
};

// Looks an absolute path up in the archive of each enclosing directory, from
// the file's own directory upwards (a root is never searched), with the rest
// of the path below that directory as the entry name, compared without regard
// to letter case. The first matching record of the first archive holding one
// wins. Archives that cannot be read, have an unknown magic or no entries are
// passed over, and so is an archive whose matching record does not fit in it
// (data outside the file, a size that no packed data of that length can
// produce, or the largest 32-bit size). When no archive holds the file and one of
// them was passed over as broken, the error log names that archive. True with the archive open; the caller
// closes it.
bool FindInArchives(const std::string& fullPath, SArchiveEntry* entry);
