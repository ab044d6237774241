// The C runtime's random generator, with the Microsoft runtime's formula so that
// seeded sequences are the same as the original program's on every system.
#pragma once

namespace plat {

void crt_srand(unsigned seed);
// seed = seed * 214013 + 2531011; returns (seed >> 16) & 0x7FFF.
int crt_rand();

}  // namespace plat
