/*
 * Fills the shared fixed-point cosine table once; an atomic flag, set after the fill, makes later
 * calls return at once.
 */
#include "util/CosTable.h"

#include <atomic>
#include <cmath>
#include <numbers>

int CosTable[512];

namespace {
std::atomic<bool> g_filled{false};
}

void InitCosTable()
{
    if (g_filled.load(std::memory_order_acquire)) return;
    for (int i = 0; i < 512; ++i)
        CosTable[i] = static_cast<int>(std::cos(i * std::numbers::pi / 256.0) * 65536.0);
    g_filled.store(true, std::memory_order_release);
}
