// Untrusted sound data through the compressed-audio path: a format block as a
// file would hold it (its length in the first two bytes), then sample data
// converted in pieces of varying size, and MPEG frame headers read at every
// offset. Nothing may read outside the input or the output buffers.
#include "platform/audio/MpegAudioHeader.h"
#include "platform/audio/StreamConverter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform;
    for (std::size_t i = 0; i + 4 <= size && i < 4096; ++i) {
        MpegAudioHeader h;
        ParseMpegAudioHeader(data + i, size - i, &h);
    }
    if (size < 2) return 0;
    const std::size_t blockSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    WaveFormat source;
    if (!ParseWaveFormat(data + 2, blockSize, &source)) return 0;
    WaveFormat pcm;
    if (StreamConverter::SuggestFormat(source, &pcm) != AudioResult::Ok) return 0;
    std::unique_ptr<StreamConverter> converter;
    if (StreamConverter::Open(source, pcm, &converter) != AudioResult::Ok) return 0;
    const std::uint8_t* body = data + 2 + blockSize;
    const DWORD bodySize = static_cast<DWORD>(size - 2 - blockSize);
    DWORD estimate = 0;
    converter->SourceToPcm(bodySize, &estimate);
    converter->PcmToSource(4096, &estimate);
    std::vector<BYTE> out(1 << 16);
    DWORD pos = 0;
    DWORD want = 1;
    for (int round = 0; round < 256 && pos < bodySize; ++round) {
        DWORD offer = 0;
        if (converter->PcmToSource(want, &offer) != AudioResult::Ok || offer == 0) offer = want;
        offer = std::min(offer, bodySize - pos);
        DWORD used = 0, produced = 0;
        converter->Convert(body + pos, offer, out.data(), want, &used, &produced);
        if (used > offer || produced > want) __builtin_trap();
        pos += used;
        want = want * 7 % static_cast<DWORD>(out.size()) + 1;
        if (used == 0 && produced == 0 && offer == bodySize - pos) break;
    }
    return 0;
}
