#pragma once

#include "platform/Types.h"
#include "util/smart_array.h"

// The kit's LZSS decoder: a 4096-byte ring, zero-filled at the start of every
// decode, written from position 4078; groups of one flag byte (used from the
// least significant bit, 1 = literal byte, 0 = reference) and up to eight
// items; a reference b0 b1 copies (b1 & 0x0F) + 3 bytes from ring position
// b0 + (b1 & 0xF0) * 16, byte by byte, so it may overlap what it produces.
// Decoding stops exactly when the output is complete; packed bytes left over
// are ignored.

// Results of LzssDecode.
enum {
    LZSS_OK = 0,
    LZSS_EMPTY_OUTPUT = 1, // outSize was 0: nothing done
    LZSS_TRUNCATED = 2,    // the packed data ended first; the rest of the output is zero
    LZSS_NO_MEMORY = 3,    // the allocating form could not allocate the output
};

// Unpacks exactly outSize bytes from the srcSize packed bytes at src into dst,
// never reading outside the packed bytes.
int LzssDecode(const BYTE* src, DWORD srcSize, BYTE* dst, DWORD outSize);

// The allocating form: the holder first receives a new array of outSize bytes.
int LzssDecode(const BYTE* src, DWORD srcSize, smart_array<BYTE>& dst, DWORD outSize);
