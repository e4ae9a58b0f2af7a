/*
 * 16.16 fixed-point multiply and divide, computed in 64 bits and truncated to 32. For example,
 * FixedMul(0x18000, 0x20000) = 0x30000 (1.5 × 2).
 */
#include "game/object/FixedPoint.h"

#include <cstdint>

int FixedMul(int a, int b)
{
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(product >> 16)));
}

int FixedDiv(int a, int b)
{
    // Division by zero returns 0 instead of failing.
    if (b == 0) return 0;
    const std::int64_t quotient = static_cast<std::int64_t>(a) * 65536 / b;
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(quotient)));
}
