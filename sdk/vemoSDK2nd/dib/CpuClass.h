#pragma once

#include "platform/Types.h"

// The processor class, from which each 32-bit DIB plane chooses its pixel
// code: 1 no CPUID instruction, 2 CPUID but no MMX, 3 MMX without conditional
// moves, 4 MMX and conditional moves. Asked of the processor once and kept.
int GetCpuClass();

// The class for a processor whose ID flag could (or could not) be toggled and
// whose CPUID function 1 answered these feature bits in EDX (bit 23 MMX, bit
// 15 conditional moves).
int CpuClassOf(bool idFlagToggles, DWORD cpuidEdx);

// Tests: GetCpuClass answers cls (1-4) from now on; 0 gives back the
// processor's own class.
void SetCpuClassForTest(int cls);
