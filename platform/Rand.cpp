/*
 * Keeps one 32-bit state, 1 until SRand; each Rand steps it by multiply-add modulo 2^32 and
 * returns bits 16 to 30.
 */
#include "platform/Rand.h"

#include <atomic>
#include <cstdint>

namespace platform {
namespace {
std::atomic<std::uint32_t> g_state{1};
}

void SRand(unsigned int seed)
{
    g_state.store(seed, std::memory_order_relaxed);
}

int Rand()
{
    std::uint32_t v = g_state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    g_state.store(v, std::memory_order_relaxed);
    return static_cast<int>((v >> 16) & 32767u);
}

} // namespace platform
