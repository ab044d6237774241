/*
 * Routes finished pictures to an installed present function and provides one that copies them into
 * a front buffer in memory. FrontPresent clips the picture, copies it under the front lock and
 * asks the backend to redraw. InstallFrontBuffer selects that function.
 */
#include "platform/present.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/winmodel.h"

namespace plat {
namespace detail {
namespace {

std::atomic<PresentFn> g_present{nullptr};

struct Front {
  std::mutex lock;
  uint32_t pixels[kPictureWidth * kPictureHeight] = {};
};

Front& F() {
  static Front* f = new Front;
  return *f;
}

void FrontPresent(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch) {
  if (!pixels || w <= 0 || h <= 0) return;
  int off;
  {
    std::lock_guard<std::recursive_mutex> guard(ModelLock());
    WindowObj* o = FindWindowObj(window);
    if (!o || o->parent || window != MainWindow()) return;
    off = ClientOffsetY(*o);
  }
  // Moves from client to picture coordinates before clipping.
  dy += off;
  const auto* src = static_cast<const unsigned char*>(pixels);
  int sx = 0, sy = 0;
  // Clipping on the left skips as many source columns: dx -10 with w 100 becomes sx 10, w 90, dx
  // 0.
  if (dx < 0) {
    sx = -dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy = -dy;
    h += dy;
    dy = 0;
  }
  if (dx + w > kPictureWidth) w = kPictureWidth - dx;
  if (dy + h > kPictureHeight) h = kPictureHeight - dy;
  if (w <= 0 || h <= 0) return;
  {
    std::lock_guard<std::mutex> guard(F().lock);
    for (int y = 0; y < h; ++y) {
      // The pitch is in bytes and a pixel takes 4.
      const unsigned char* row = src + ptrdiff_t(sy + y) * pitch + ptrdiff_t(sx) * 4;
      std::memcpy(&F().pixels[(dy + y) * kPictureWidth + dx], row, size_t(w) * 4);
    }
  }
  CurrentBackend().RequestRedraw(window);
}

}  // namespace

void InstallFrontBuffer() {
  {
    std::lock_guard<std::mutex> guard(F().lock);
    std::memset(F().pixels, 0, sizeof F().pixels);
  }
  SetPresentImpl(FrontPresent);
}

std::mutex& FrontLock() { return F().lock; }
// Hold FrontLock while using the pointer, as FrontPresent may be writing.
uint32_t* FrontPixels() { return F().pixels; }

}  // namespace detail

void PresentToWindow(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch) {
  if (PresentFn fn = detail::g_present.load()) fn(window, dx, dy, w, h, pixels, pitch);
}

void SetPresentImpl(PresentFn fn) { detail::g_present.store(fn); }

// The caller's array must hold kPictureWidth * kPictureHeight pixels; the top byte of each is
// cleared.
void ReadFrontBuffer(uint32_t* out) {
  if (!out) return;
  std::lock_guard<std::mutex> guard(detail::F().lock);
  for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) out[i] = detail::F().pixels[i] & 0x00FFFFFFu;
}

}  // namespace plat
