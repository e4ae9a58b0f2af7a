/*
 * Tries a ztMmioFile first, then a ztMp3File, deleting each one whose Open fails. The first reader
 * that opens is returned, and the caller owns it.
 */
#include "sound/IztWaveFileReader.h"
#include "sound/ztMmioFile.h"
#include "sound/ztMp3File.h"

namespace zeltLib {

IztWaveFileReader* CreateWaveFileReader(const char* filename)
{
    IztWaveFileReader* reader = new ztMmioFile();
    if (reader->Open(filename)) return reader;
    delete reader;
    reader = new ztMp3File();
    if (reader->Open(filename)) return reader;
    delete reader;
    return nullptr;
}

} // namespace zeltLib
