#include "platform/present.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<PresentFn> g_present{nullptr};
}

void PresentToWindow(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch) {
  if (PresentFn fn = g_present.load()) fn(window, dx, dy, w, h, pixels, pitch);
}

void SetPresentImpl(PresentFn fn) { g_present.store(fn); }

}  // namespace plat
