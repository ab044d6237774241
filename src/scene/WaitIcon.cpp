#include "scene/WaitIcon.h"

#include <algorithm>

#include "app/AppBase.h"
#include "scene/EventMode.h"

namespace zel {

namespace {

constexpr int kMaxFramesLess1 = 127;

bool HasPicture(const CImageRecord* rec) {
  return rec && rec->pPixels && rec->sWidth > 0 && rec->sHeight > 0;
}

// The part (x, y, w, h) of the window, in window coordinates, is restored from
// ComposeScreen, and the frame picture is put back over it. The part is taken
// at the same offset within the frame picture and cut to the picture.
void RestoreUnderIcon(const EventWindowView& view, int x, int y, int w, int h, bool putFrameBack) {
  const EventModeHooks& hooks = EventModeServices();
  hooks.CopyComposeToDisplay(view.x + x, view.y + y, w, h);
  if (!putFrameBack || !HasPicture(view.frame) || x < 0 || y < 0) return;
  const int bw = std::min(w, view.frame->sWidth - x);
  const int bh = std::min(h, view.frame->sHeight - y);
  if (bw <= 0 || bh <= 0) return;
  hooks.BlitFramePart(view.frame, x, y, bw, bh, view.x + x, view.y + y);
}

// The click-wait icon is put back under the frame picture only when it lies
// inside it.
bool InsideFrame(const EventWindowView& view, const CImageRecord* icon, int frameHeight) {
  return HasPicture(view.frame) && icon->sX + icon->sWidth < view.frame->sWidth &&
         icon->sY + frameHeight < view.frame->sHeight;
}

}  // namespace

WaitIconStrip GetWaitIconStrip(const CImageRecord* icon) {
  WaitIconStrip strip{false, 0, 0};
  if (!HasPicture(icon)) return strip;
  strip.framesLess1 = std::clamp<int>(icon->cStripFrames, 0, kMaxFramesLess1);
  strip.frameHeight = icon->sHeight / (strip.framesLess1 + 1);
  strip.loaded = strip.frameHeight > 0;
  return strip;
}

int CurrentWaitIconFrame(const WaitIconStrip& strip, DWORD now) {
  DWORD k = (now - WaitIconStart) / kWaitIconFrameMs;
  if (k > DWORD(strip.framesLess1)) {
    WaitIconStart = now;
    k = 0;
  }
  return strip.framesLess1 - int(k);
}

void AnimateWaitIcon(int window, bool clickIcon, CDirtyRect* dirty) {
  const EventModeHooks& hooks = EventModeServices();
  EventWindowView view;
  if (!hooks.GetWindowView(window, &view)) return;
  CImageRecord* icon = clickIcon ? view.clickIcon : view.pageIcon;
  const WaitIconStrip strip = GetWaitIconStrip(icon);
  if (!strip.loaded) return;
  const int frame = CurrentWaitIconFrame(strip, GetApp()->GetTime());
  const int w = icon->sWidth, h = strip.frameHeight;
  RestoreUnderIcon(view, icon->sX, icon->sY, w, h, !clickIcon || InsideFrame(view, icon, h));
  const int x = view.x + icon->sX, y = view.y + icon->sY;
  hooks.DrawIconFrame(icon, x, y, frame);
  dirty->Add(x, y, x, y, w, h);
}

void EraseClickWaitIcon(bool withShadow) {
  const EventModeHooks& hooks = EventModeServices();
  EventWindowView view;
  if (!hooks.GetWindowView(CurrentWindow, &view)) return;
  CImageRecord* icon = view.clickIcon;
  const WaitIconStrip strip = GetWaitIconStrip(icon);
  if (!strip.loaded) return;
  const int shadow = withShadow ? std::max(0, hooks.GetShadowOffset()) : 0;
  const int w = icon->sWidth + shadow, h = strip.frameHeight + shadow;
  RestoreUnderIcon(view, icon->sX, icon->sY, w, h, InsideFrame(view, icon, strip.frameHeight));
  CDirtyRect dirty;
  const int x = view.x + icon->sX, y = view.y + icon->sY;
  dirty.Add(x, y, x, y, w, h);
  dirty.Flush();
}

}  // namespace zel
