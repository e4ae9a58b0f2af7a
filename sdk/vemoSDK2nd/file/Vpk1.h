#pragma once

#include "platform/Types.h"

// The scrambled form of a file: the four characters "VPK1", then every data
// byte b stored as T(b) = (b with its two nibbles swapped) XOR kVpkScrambleByte.
// The scramble byte is fixed for good: every build that shares data files must
// use the same value.
inline constexpr char kVpkMarker[4] = {'V', 'P', 'K', '1'};
inline constexpr DWORD kVpkMarkerSize = 4;
inline constexpr BYTE kVpkScrambleByte = 0xA7;

constexpr BYTE VpkScrambleByte(BYTE b)
{
    return static_cast<BYTE>(static_cast<BYTE>((b << 4) | (b >> 4)) ^ kVpkScrambleByte);
}
constexpr BYTE VpkUnscrambleByte(BYTE s)
{
    const BYTE x = static_cast<BYTE>(s ^ kVpkScrambleByte);
    return static_cast<BYTE>((x << 4) | (x >> 4));
}
