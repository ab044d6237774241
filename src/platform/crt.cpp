/*
 * Steps one process-wide seed held in an atomic; from its starting value of 1, the first number
 * drawn is 41.
 */
#include "platform/crt.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<unsigned> g_seed{1};
}

void crt_srand(unsigned seed) { g_seed.store(seed, std::memory_order_relaxed); }

int crt_rand() {
  unsigned s = g_seed.load(std::memory_order_relaxed) * 214013u + 2531011u;
  g_seed.store(s, std::memory_order_relaxed);
  return int((s >> 16) & 0x7FFF);
}

}  // namespace plat
