// The processor probe.
#pragma once

#include "platform/wintypes.h"

namespace plat {

// False when the processor has no CPUID instruction (or is not an x86).
bool HasCpuid();
// CPUID of the leaf into eax, ebx, ecx, edx; false without CPUID.
bool Cpuid(DWORD leaf, DWORD regs[4]);

}  // namespace plat
