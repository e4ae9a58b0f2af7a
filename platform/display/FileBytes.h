#pragma once

#include "platform/Types.h"

// Fields of picture files, which store them little-endian (PNG's chunks are
// the one big-endian exception); p must hold the field's bytes.
namespace platform {

inline WORD Read16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}
inline short ReadSigned16(const BYTE* p)
{
    return static_cast<short>(Read16(p));
}
inline DWORD Read32(const BYTE* p)
{
    return p[0] | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}
inline void Write16(BYTE* p, WORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
inline void Write32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}
inline DWORD Read32BigEndian(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) << 24 | static_cast<DWORD>(p[1]) << 16 | static_cast<DWORD>(p[2]) << 8 |
           p[3];
}

} // namespace platform
