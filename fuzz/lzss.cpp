// Unpacks arbitrary bytes: the first two give the output size (times 4), the
// rest is the packed stream. The decoder must stay inside both buffers and give
// exactly what the ring model of the format gives.
#include "file/Lzss.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The format's ring decoder, written plainly; returns the bytes it produced.
std::size_t RingDecode(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* out, std::size_t outSize)
{
    std::uint8_t ring[4096] = {};
    unsigned r = 4078, flags = 0;
    std::size_t in = 0, n = 0;
    while (n < outSize) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= srcSize) break;
            flags = src[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= srcSize) break;
            out[n++] = ring[r] = src[in++];
            r = (r + 1) & 4095;
        } else {
            if (in + 1 >= srcSize) break;
            const unsigned position = src[in] + (src[in + 1] & 0xF0) * 16;
            const unsigned length = (src[in + 1] & 0x0F) + 3;
            in += 2;
            for (unsigned k = 0; k < length && n < outSize; ++k) {
                out[n++] = ring[r] = ring[(position + k) & 4095];
                r = (r + 1) & 4095;
            }
        }
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const DWORD outSize = (static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8)) * 4;
    const std::uint8_t* src = data + 2;
    const std::size_t srcSize = size - 2;
    std::vector<BYTE> out(outSize);
    const int result = LzssDecode(src, static_cast<DWORD>(srcSize), out.data(), outSize);
    if (outSize == 0) {
        if (result != LZSS_EMPTY_OUTPUT) std::abort();
        return 0;
    }
    std::vector<std::uint8_t> expected(outSize, 0);
    const std::size_t produced = RingDecode(src, srcSize, expected.data(), outSize);
    if (result != (produced == outSize ? LZSS_OK : LZSS_TRUNCATED)) std::abort();
    if (std::memcmp(out.data(), expected.data(), outSize) != 0) std::abort();
    return 0;
}
