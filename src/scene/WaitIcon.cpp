#include "scene/WaitIcon.h"

#include <algorithm>

#include "app/AppBase.h"
#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "scene/EventMode.h"
#include "scene/MessageText.h"

namespace zel {

namespace {

bool HasFramePicture(const CMsgWindowRecord* w) {
  return w->frame.pPixels && w->frame.sWidth > 0 && w->frame.sHeight > 0;
}

// The part (x, y, width, height) of the window, in window coordinates, is
// restored from ComposeScreen, and the frame picture is put back over it: the
// part at the same offset within the frame picture, cut to the picture.
void RestoreUnderIcon(CMsgWindowRecord* w, int x, int y, int width, int height, bool putFrameBack) {
  constexpr int kComposeLayer = 1, kDisplayLayer = 3;
  BYTE* display = LayerBits(kDisplayLayer);
  const int sx = w->sX + x, sy = w->sY + y;
  const RECT r = {sx, sy, sx + width - 1, sy + height - 1};
  CopyScreenRect(w, display, LayerBits(kComposeLayer), &r, 0, 0, 0, nullptr);
  if (!putFrameBack || !HasFramePicture(w) || x < 0 || y < 0) return;
  const int bw = std::min(width, w->frame.sWidth - x);
  const int bh = std::min(height, w->frame.sHeight - y);
  if (bw <= 0 || bh <= 0 || !display) return;
  BlitSpriteClipped(&w->frame, x, y, bw, bh, sx, sy, display, 255);
}

// The frame picture goes back under the click-wait icon only when the icon
// lies inside it.
bool InsideFrame(const CMsgWindowRecord* w, const CImageRecord& icon, int frameHeight) {
  return HasFramePicture(w) && icon.sX + icon.sWidth < w->frame.sWidth &&
         icon.sY + frameHeight < w->frame.sHeight;
}

// The height of one strip frame of a loaded icon, or 0 when nothing is drawn.
int IconFrameHeight(const CImageRecord& icon) {
  if (!IsIconLoaded(icon) || icon.sHeight <= 0) return 0;
  return std::max(0, ImageFrameHeight(icon));
}

}  // namespace

int CurrentWaitIconFrame(int framesLess1, DWORD now) {
  DWORD k = (now - WaitIconStart) / kWaitIconFrameMs;
  if (k > DWORD(framesLess1)) {
    WaitIconStart = now;
    k = 0;
  }
  return framesLess1 - int(k);
}

void AnimateWaitIcon(CMsgWindowRecord* w, bool clickIcon, CDirtyRect* dirty) {
  CImageRecord& icon = clickIcon ? w->clickIcon : w->pageIcon;
  const int height = IconFrameHeight(icon);
  if (height <= 0) return;
  const int frame = CurrentWaitIconFrame(ImageFrameCount(icon) - 1, GetApp()->GetTime());
  RestoreUnderIcon(w, icon.sX, icon.sY, icon.sWidth, height, !clickIcon || InsideFrame(w, icon, height));
  const int x = w->sX + icon.sX, y = w->sY + icon.sY;
  DrawImageRecord(&icon, x, y, DisplayScreen, frame, ImageFrameCount(icon) - 1, 255, 0, 0);
  dirty->Add(x, y, x, y, icon.sWidth, height);
}

void EraseClickWaitIcon(bool withShadow) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return;
  const CImageRecord& icon = w->clickIcon;
  const int height = IconFrameHeight(icon);
  if (height <= 0) return;
  const int shadow = withShadow ? ShadowOffset() : 0;
  const int width = icon.sWidth + shadow;
  RestoreUnderIcon(w, icon.sX, icon.sY, width, height + shadow, InsideFrame(w, icon, height));
  CDirtyRect dirty;
  const int x = w->sX + icon.sX, y = w->sY + icon.sY;
  dirty.Add(x, y, x, y, width, height + shadow);
  dirty.Flush();
}

}  // namespace zel
