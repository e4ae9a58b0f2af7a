// Untrusted MP3 files through the MP3 file reader (which parses only the
// tags and the first frame header) and the converting PCM reader on top of
// it. The reader takes files from disk only, so each input is written to a
// scratch file first.
#include "log/CErrorLog.h"
#include "platform/files/FileSystem.h"
#include "log/CErrorLog.h"
#include "platform/files/FileSystem.h"
#include "sound/ztACMtoPCM.h"
#include "sound/ztMp3File.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void Check(const std::string& name, std::size_t size)
{
    zeltLib::ztMp3File file;
    if (file.Open(name.c_str())) {
        if (file.GetDataSize() > size || file.GetDataStart() + file.GetDataSize() > size) __builtin_trap();
        const platform::WaveFormat* f = file.GetFormat();
        if (!f || f->samplesPerSec == 0 || f->extra.size() != 12) __builtin_trap();
        std::vector<BYTE> out(size + 8);
        const DWORD got = file.Read(out.data(), static_cast<DWORD>(out.size()));
        if (got != file.GetDataSize()) __builtin_trap();
        file.Seek(-static_cast<LONG>(size));
        file.Seek(static_cast<LONG>(size / 3));
        if (file.GetCurrentPos() < 0 || static_cast<DWORD>(file.GetCurrentPos()) > file.GetDataSize())
            __builtin_trap();
        file.Rewind();
    }

    zeltLib::ztACMtoPCM decoded;
    if (decoded.Open(name.c_str())) {
        decoded.GetLength();
        decoded.GetCurrentPos();
        decoded.GetDataSize();
        std::vector<BYTE> out(4099);
        const DWORD sizes[] = {1, 7, 4099, 600};
        for (int i = 0; i < 32; ++i) {
            const DWORD got = decoded.Read(out.data(), sizes[i % 4]);
            if (got > sizes[i % 4]) __builtin_trap();
        }
        decoded.SetLoop(false);
        decoded.SetCurrentPos(1000);
        decoded.Read(out.data(), 4099);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = (Err.SetMode(0), true); // remember messages only; write no log file
    (void)quiet;
    if (size > (1u << 20)) return 0;
    std::string name;
    if (!platform::MakeTempFile(&name)) return 0;
    if (std::FILE* f = platform::OpenFile(name, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        Check(name, size);
    }
    platform::RemoveFile(name);
    return 0;
}
