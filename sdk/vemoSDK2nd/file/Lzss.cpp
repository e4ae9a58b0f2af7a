#include "file/Lzss.h"

#include <climits>
#include <cstring>

// The ring never needs to be kept: the byte at ring position p, while the
// write position is r, is the output byte written d = (r - p) mod 4096 steps
// ago (d = 4096 when p == r), or one of the ring's initial zeros when fewer
// than d bytes have been written. So references copy straight from the output
// written so far, and the decode is a single pass over two flat buffers.
int LzssDecode(const BYTE* src, DWORD srcSize, BYTE* dst, DWORD outSize)
{
    constexpr DWORD kRing = 4096;
    constexpr DWORD kStart = kRing - 18;
    if (outSize == 0) return LZSS_EMPTY_OUTPUT;
    DWORD in = 0;
    DWORD out = 0;
    unsigned flags = 0;
    while (out < outSize) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= srcSize) break;
            flags = src[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= srcSize) break;
            dst[out++] = src[in++];
            continue;
        }
        if (srcSize - in < 2) break;
        const DWORD b0 = src[in];
        const DWORD b1 = src[in + 1];
        in += 2;
        const DWORD position = b0 | ((b1 & 0xF0) << 4);
        DWORD length = (b1 & 0x0F) + 3;
        const DWORD r = (kStart + out) % kRing;
        DWORD distance = (r - position) % kRing;
        if (distance == 0) distance = kRing;
        if (length > outSize - out) length = outSize - out;
        DWORD k = 0;
        // Bytes from before the start of the output are the ring's zeros.
        while (k < length && out < distance) {
            dst[out++] = 0;
            ++k;
        }
        if (k == length) continue;
        BYTE* to = dst + out;
        const BYTE* from = to - distance;
        const DWORD rest = length - k;
        if (distance >= rest) {
            std::memcpy(to, from, rest);
        } else {
            for (DWORD j = 0; j < rest; ++j)
                to[j] = from[j];
        }
        out += rest;
    }
    if (out < outSize) {
        std::memset(dst + out, 0, outSize - out);
        return LZSS_TRUNCATED;
    }
    return LZSS_OK;
}

int LzssDecode(const BYTE* src, DWORD srcSize, smart_array<BYTE>& dst, DWORD outSize)
{
    if (outSize == 0) return LZSS_EMPTY_OUTPUT;
    if (outSize > static_cast<DWORD>(INT_MAX)) {
        dst.Release();
        return LZSS_NO_MEMORY;
    }
    dst.Add(static_cast<int>(outSize));
    if (dst.get() == nullptr) return LZSS_NO_MEMORY;
    return LzssDecode(src, srcSize, dst.get(), outSize);
}
