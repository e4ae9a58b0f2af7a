/*
 * Classifies the processor once and caches the class in an atomic; a non-zero test override is
 * answered before the cache.
 */
#include "dib/CpuClass.h"

#include "platform/Cpu.h"

#include <atomic>

namespace {
// Written at most once with the same value; never reset.
std::atomic<int> g_nCpuClass{0};
std::atomic<int> g_nTestClass{0};
} // namespace

int CpuClassOf(bool idFlagToggles, DWORD cpuidEdx)
{
    if (!idFlagToggles) return 1;
    if ((cpuidEdx & 0x800000) == 0) return 2;
    return (cpuidEdx & 0x8000) ? 4 : 3;
}

int GetCpuClass()
{
    const int test = g_nTestClass.load();
    if (test != 0) return test;
    // Zero means not yet read. Two threads may both read the processor, but both store the same
    // class.
    int c = g_nCpuClass.load();
    if (c != 0) return c;
    const platform::CpuFeatures f = platform::ReadCpuFeatures();
    c = CpuClassOf(f.hasCpuid, f.edx);
    g_nCpuClass.store(c);
    return c;
}

void SetCpuClassForTest(int cls)
{
    g_nTestClass.store(cls);
}
