#include "platform/cpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace plat {

bool HasCpuid() {
#if defined(__x86_64__)
  return true;  // every x86-64 processor has it
#elif defined(__i386__)
  // The ID flag (bit 21 of EFLAGS) can be toggled only when CPUID exists.
  unsigned a, b;
  __asm__ volatile(
      "pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %0\n\tpushl %0\n\tpopfl\n\t"
      "pushfl\n\tpopl %0\n\tpushl %1\n\tpopfl"
      : "=&r"(a), "=&r"(b));
  return ((a ^ b) & 0x200000) != 0;
#else
  return false;
#endif
}

bool Cpuid(DWORD leaf, DWORD regs[4]) {
#if defined(__i386__) || defined(__x86_64__)
  if (!HasCpuid()) return false;
  unsigned a, b, c, d;
  if (!__get_cpuid(leaf, &a, &b, &c, &d)) return false;
  regs[0] = a;
  regs[1] = b;
  regs[2] = c;
  regs[3] = d;
  return true;
#else
  (void)leaf;
  (void)regs;
  return false;
#endif
}

}  // namespace plat
