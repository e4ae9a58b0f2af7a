#pragma once

#include "platform/Types.h"

// What the processor says about itself, for choosing pixel code.
namespace platform {

struct CpuFeatures
{
    bool hasCpuid = false; // the ID flag of the flags register can be toggled
    DWORD edx = 0;         // the feature bits of CPUID function 1 in EDX
    bool avx2 = false;     // AVX2 instructions usable (by the processor and the system)
};

// On x86-64 the CPUID instruction always exists (and MMX and conditional moves
// are part of the architecture); elsewhere it is reported missing.
CpuFeatures ReadCpuFeatures();

} // namespace platform
