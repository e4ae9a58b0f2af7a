// Untrusted WAVE files through the WAVE reader and the two PCM readers on top
// of it: the input is the whole file (given to CFile as a memory block). Every
// chunk size is checked against the file; reads, seeks and decoding must stay
// inside the data whatever the chunks claim.
#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "sound/CztRawWave.h"
#include "sound/ztACMtoPCM.h"
#include "sound/ztMmioFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Drain(zeltLib::IztPCMstream& reader, std::size_t limit)
{
    std::vector<BYTE> out(4099);
    const DWORD sizes[] = {1, 7, 4099, 600};
    std::size_t total = 0;
    for (int i = 0; i < 64 && total < limit; ++i) {
        const DWORD got = reader.Read(out.data(), sizes[i % 4]);
        if (got > sizes[i % 4]) __builtin_trap();
        total += got == 0 ? 600 : got;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = (Err.SetMode(0), true); // remember messages only; write no log file
    (void)quiet;
    if (size == 0 || size > (1u << 20)) return 0;
    std::vector<BYTE> copy(data, data + size);
    const std::string name = CFile::RegisterMemoryBlock(copy.data(), static_cast<DWORD>(size));

    zeltLib::ztMmioFile file;
    if (file.Open(name.c_str())) {
        if (file.GetDataSize() > size) __builtin_trap();
        std::vector<BYTE> out(size + 8);
        DWORD got = file.Read(out.data(), static_cast<DWORD>(out.size()));
        if (got != file.GetDataSize()) __builtin_trap();
        file.Seek(-static_cast<LONG>(size));
        file.Seek(static_cast<LONG>(size / 2));
        got = file.Read(out.data(), 3);
        if (file.GetCurrentPos() < 0 || static_cast<DWORD>(file.GetCurrentPos()) > file.GetDataSize())
            __builtin_trap();
        file.Rewind();
    }

    zeltLib::CztRawWave raw;
    if (raw.Open(name.c_str())) {
        raw.GetLength();
        raw.GetCurrentPos();
        raw.BytesToMs(raw.GetDataSize());
        Drain(raw, 1 << 16);
        raw.SetLoop(false);
        raw.SetCurrentPos(raw.GetDataSize() / 2);
        Drain(raw, 1 << 16);
    }

    zeltLib::ztACMtoPCM decoded;
    if (decoded.Open(name.c_str())) {
        decoded.GetLength();
        decoded.GetCurrentPos();
        decoded.SecondsToBytes(1);
        Drain(decoded, 1 << 16);
        decoded.SetLoop(false);
        decoded.SetCurrentPos(4096);
        Drain(decoded, 1 << 15);
    }
    CFile::UnregisterMemoryBlock(copy.data());
    return 0;
}
