/*
 * Fills CpuFeatures from CPUID function 1 and the compiler's AVX2 check on x86; on other
 * processors every field keeps its default.
 */
#include "platform/Cpu.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

CpuFeatures ReadCpuFeatures()
{
    CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        f.hasCpuid = true;
        f.edx = d;
    }
    f.avx2 = __builtin_cpu_supports("avx2");
#endif
    return f;
}

} // namespace platform
