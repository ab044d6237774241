#include "scene/SceneTransition.h"

#include <cstdio>

#include "graphics/HeapArray.h"
#include "graphics/ImageLoader.h"
#include "scene/GraphicCommandHost.h"
#include "scene/GraphicCommandProcessor.h"
#include "scene/GraphicCommandQueue.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"

namespace zel {

namespace {

constexpr int W = kLayerWidth;
constexpr int H = kLayerHeight;
constexpr int CX = W / 2;
constexpr int CY = H / 2;
constexpr size_t kRulePlaneBytes = size_t(W) * H;
constexpr int kWipeRadiusMax = 500;

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool IsWindowShown(int window) {
  const GraphicCommandHost& h = GraphicHost();
  return window >= 0 && window < h.GetWindowCount() && h.GetWindowVisibility(window) == kWindowShown;
}

void CopyWhole(CBuffer& to, const CBuffer& from) { to.Copy(0, 0, W, H, from, 0, 0); }

// The codes whose progress runs on the 1/512 scale and ends after half the time.
bool IsHalfScale(int32_t code) { return code == 7 || code == 29 || code == 30 || (code >= 32 && code <= 36); }

// ud 2: the rule picture A1 followed by ".msk" into the rule record. A missing
// picture is reported by the loader and leaves the previous rule in place.
void LoadRulePicture() {
  if (ArgType(1) != ARG_STRING) {
    ScriptFault(kCapDebug, "udコマンドに不正な引数が渡されました。");
    return;
  }
  const GraphicCommandHost& h = GraphicHost();
  CImageRecord* rec = h.GetRulePictureRecord();
  if (!rec) return;
  char name[kCommandArgSize + 8];
  std::snprintf(name, sizeof(name), "%s.msk", ArgText(1));
  LoadImageRecord(rec, name, kImageModeRule, h.GetPictureArchive(), 0, 0);
}

// --- Ends ---------------------------------------------------------------------

int FrameDone() {
  GraphicHost().DrawOverlayEffects(LAYER_DISPLAY, 1);
  return 1;
}

// The new scene into SettledScreen and DisplayScreen, the overlays on the
// display, the counters back, then the shared end rule.
int EndWithScene(CBuffer& display, CBuffer& settled, CBuffer& scene) {
  CopyWhole(settled, scene);
  CopyWhole(display, scene);
  GraphicHost().DrawOverlayEffects(LAYER_DISPLAY, 1);
  TransitionProgress = kTransitionProgressInit;
  return EndGraphicCommand();
}

// 17, 19 and 21 end on what the display shows (the enlarged centre or the
// shrunk-away old picture), and hold it until the next effect command.
int EndHoldingDisplay(CBuffer& display, CBuffer& settled) {
  CopyWhole(settled, display);
  GraphicHost().DrawOverlayEffects(LAYER_DISPLAY, 1);
  TransitionProgress = kTransitionProgressInit;
  GraphicHost().SetScenePending(1);
  return EndGraphicCommand();
}

// Code 5: the composed scene at once.
int ShowSceneAtOnce(CBuffer& display, CBuffer& settled, CBuffer& compose) {
  CopyWhole(settled, compose);
  CopyWhole(display, compose);
  const GraphicCommandHost& h = GraphicHost();
  if (IsWindowShown(*h.pCurrentWindow)) h.RedrawWindowText(LAYER_COMPOSE, 0, nullptr);
  return EndGraphicCommand();
}

// Code 80: the cross-fade into a restored save slot ends by restoring the saved
// pending state and the \i flag, then the choices or the typewriter marker.
int EndLoadCrossfade(CBuffer& display, CBuffer& settled, CBuffer& scene) {
  const GraphicCommandHost& h = GraphicHost();
  const int32_t savedState = GraphicCommandQueue[0].nWord[6];
  const int32_t savedContinue = GraphicCommandQueue[0].nWord[7];
  CopyWhole(settled, scene);
  CopyWhole(display, scene);
  h.DrawOverlayEffects(LAYER_DISPLAY, 1);
  TransitionProgress = kTransitionProgressInit;
  *h.pPendingState = savedState;
  h.RestoreChoiceCursor();
  h.SetContinueFlag(savedContinue);
  const int window = *h.pCurrentWindow;
  const bool validWindow = window >= 0 && window < h.GetWindowCount();
  const char* message = h.GetMessageText();
  if (validWindow && message && message[0]) {
    h.SetWindowVisibility(window, kWindowShown);
    h.DrawMsgWindow(window, LAYER_COMPOSE, 1);
    h.RedrawWindowText(LAYER_COMPOSE, 1, nullptr);
  }
  RemoveGraphicCommand(0);
  if (*h.pPendingState == kPendingSelect) {
    if (validWindow && h.GetWindowVisibility(window) != kWindowShown) {
      h.SetWindowVisibility(window, kWindowShown);
      h.DrawMsgWindow(window, LAYER_COMPOSE, 1);
    }
    h.RedrawChoicesAfterLoad();
  } else {
    SetGraphicCommand(GC_TYPEWRITER, window);
  }
  *h.pFramePhase = 0;
  return 1;
}

// --- Stripes, one step a tick ---------------------------------------------------

void CopyColumn(CBuffer& display, const CBuffer& scene, int64_t x) {
  if (x >= 0 && x < W) display.Copy(int(x), 0, 1, H, scene, int(x), 0);
}
void CopyRow(CBuffer& display, const CBuffer& scene, int64_t y) {
  if (y >= 0 && y < H) display.Copy(0, int(y), W, 1, scene, 0, int(y));
}

// Codes 9 to 12: step s reveals column (row) s of every pitch-wide group, or for
// 10 and 12 the one counted from the group's right (bottom) end.
int RunStripes(int32_t code, CBuffer& display, CBuffer& settled, CBuffer& scene) {
  const int64_t pitch = GraphicCommandQueue[0].nWord[4];
  if (pitch <= 0 || IsGraphicSkip()) StripeStep = int32_t(pitch > 0 ? pitch : 0);
  if (pitch <= 0 || StripeStep >= pitch) {
    StripeStep = 0;
    return EndWithScene(display, settled, scene);
  }
  const int64_t s = StripeStep;
  const int64_t first = (code == 9 || code == 11) ? s : pitch - s;
  const int64_t limit = (code <= 10) ? W : H;
  for (int64_t v = first; v < limit; v += pitch) {
    if (code <= 10) {
      CopyColumn(display, scene, v);
    } else {
      CopyRow(display, scene, v);
    }
  }
  StripeStep = int32_t(s + 1);
  return FrameDone();
}

// Codes 13 to 16: at counter c the columns (rows) i * pitch + c for i < pitch + c,
// from the left or top edge, or mirrored from the right or bottom edge.
int RunSweep(int32_t code, CBuffer& display, CBuffer& settled, CBuffer& scene) {
  const int64_t pitch = GraphicCommandQueue[0].nWord[4];
  const int64_t limit = (code <= 14) ? W : H;
  if (IsGraphicSkip()) StripeOffset = int32_t(limit);
  const int64_t c = StripeOffset;
  if (pitch <= 0 || pitch * c >= limit) {
    StripeOffset = kStripeOffsetInit;
    return EndWithScene(display, settled, scene);
  }
  const bool mirrored = (code == 14 || code == 16);
  const bool rows = (code >= 15);
  for (int64_t i = 0; i < pitch + c; ++i) {
    const int64_t v = i * pitch + c;
    if (v >= limit) break;  // every later one lies further out
    const int64_t at = mirrored ? limit - v : v;
    if (rows) {
      CopyRow(display, scene, at);
    } else {
      CopyColumn(display, scene, at);
    }
  }
  StripeOffset = int32_t(c + 1);
  return FrameDone();
}

// --- Timed transitions ------------------------------------------------------------

// Code 19: the old picture shrinks to a point over the new scene; each frame puts
// the new scene back where the old one stood in the previous frame.
int RunShrinkOld(int32_t p, CBuffer& display, CBuffer& settled, CBuffer& scene) {
  // A frame with p past 256 is drawn as the frame at 256, so the last frame always
  // restores the previous rectangle and nothing of the old picture is left behind.
  if (p > 256) p = 256;
  const int q = Clamp(p, 1, 255);
  const float f = float(255 - q) / 255.0f;
  BufferRect r{0, 0, 0, 0};
  display.ZoomCentered(CX, CY, settled, CX, CY, f, 0, 0, &r, 0);
  if (ZoomRect[0] == 0 && ZoomRect[1] == 0 && ZoomRect[2] == 0 && ZoomRect[3] == 0) {
    CopyWhole(display, scene);
  } else if (r.x >= 1) {
    const int x = Clamp(ZoomRect[0], 0, W), y = Clamp(ZoomRect[1], 0, H);
    const int w = Clamp(ZoomRect[2], 0, W), h = Clamp(ZoomRect[3], 0, H);
    display.Copy(x, y, w, h, scene, x, y);
  }
  ZoomRect[0] = r.x;
  ZoomRect[1] = r.y;
  ZoomRect[2] = r.w;
  ZoomRect[3] = r.h;
  display.ZoomCentered(CX, CY, settled, CX, CY, f, 0, 0, nullptr, 1);
  if (p < 256) return FrameDone();
  for (int32_t& v : ZoomRect) v = 0;
  return EndHoldingDisplay(display, settled);
}

// Code 23: the old picture inside a shrinking circle, the new one around it.
int RunIrisClose(int32_t p, CBuffer& display, CBuffer& settled, CBuffer& scene) {
  const int q = Clamp(p, 1, 255);
  const int r = (255 - q) * kWipeRadiusMax / 255;
  if (WipeRadius != 0 && 2 * r <= W) {
    const int x = Clamp(CX - WipeRadius, 0, W), y = Clamp(CY - WipeRadius, 0, H);
    const int side = 2 * WipeRadius + 1;
    display.Copy(x, y, Clamp(side, 0, W), Clamp(side, 0, H), scene, x, y);
  }
  WipeRadius = r;
  display.CircleWipe(CX, CY, r, settled, scene);
  return FrameDone();
}

// Kernels of the two-phase transitions: the old picture more and more distorted
// in the first half, the new one less and less in the second.
using PictureKernel = void (CBuffer::*)(const CBuffer&, float);

PictureKernel TwoPhaseKernel(int32_t code) {
  switch (code) {
    case 29:
      return &CBuffer::Mosaic;
    case 30:
      return &CBuffer::Smear;
    case 32:
      return &CBuffer::SineWave;
    case 33:
      return &CBuffer::SqueezeHorizontal;
    case 34:
      return &CBuffer::SqueezeVertical;
    case 35:
      return &CBuffer::RandomRunsH;
    case 36:
      return &CBuffer::RandomRunsV;
  }
  return nullptr;
}

const BYTE* RulePlane(CHeapArray* scratch) {
  const CImageRecord* rec = GraphicHost().GetRulePictureRecord();
  if (rec && rec->pPixels && rec->dwPixelBytes >= kRulePlaneBytes) return rec->pPixels;
  // No plane at all: an all-zero rule, as the start-up's table holds.
  return static_cast<const BYTE*>(scratch->Alloc(kRulePlaneBytes));
}

int RunTimed(int32_t code, CBuffer& display, CBuffer& settled, CBuffer& scene) {
  const CGraphicCommand& cmd = GraphicCommandQueue[0];
  const bool half = IsHalfScale(code);
  const int32_t p = GraphicProgress(cmd.nWord[5], cmd.nWord[4], half);
  TransitionProgress = p;
  if (code == 19) return RunShrinkOld(p, display, settled, scene);

  const int32_t final = half ? 512 : 256;
  if (p >= final) {
    switch (code) {
      case 17:
        display.ZoomCentered(CX, CY, settled, CX, CY, 255.0f, 0, 0, nullptr, 1);
        return EndHoldingDisplay(display, settled);
      case 21: {
        const int q = Clamp(p, 0, 256);
        display.ZoomRotate(CX, CY, settled, CX, CY, 255.0f / float(257 - q), CX, CY, float(q * 360) / 256.0f,
                           nullptr);
        return EndHoldingDisplay(display, settled);
      }
      case 23:
        WipeRadius = 0;
        return EndWithScene(display, settled, scene);
      case 80:
        return EndLoadCrossfade(display, settled, scene);
    }
    return EndWithScene(display, settled, scene);
  }

  const int q = Clamp(p, 1, 255);
  const float qf = float(q);
  switch (code) {
    case 6:
    case 80:
      display.FadeTransition(scene, settled, float(p) / 256.0f);
      break;
    case 7: {
      CHeapArray scratch;
      const BYTE* rule = RulePlane(&scratch);
      if (rule) display.RuleWipe(scene, settled, rule, float(Clamp(p, 1, 512)) / 512.0f);
      break;
    }
    case 17:
      display.ZoomCentered(CX, CY, settled, CX, CY, 255.0f / float(256 - q), 0, 0, nullptr, 1);
      break;
    case 18:
      display.ZoomCentered(CX, CY, scene, CX, CY, 255.0f / qf, 0, 0, nullptr, 1);
      break;
    case 20:
      display.ZoomCentered(CX, CY, scene, CX, CY, qf / 255.0f, 0, 0, nullptr, 1);
      break;
    case 21:
      display.ZoomRotate(CX, CY, settled, CX, CY, 255.0f / float(256 - q), CX, CY, float(q * 360) / 255.0f,
                         nullptr);
      break;
    case 22:
      display.ZoomRotate(CX, CY, scene, CX, CY, 255.0f / qf, CX, CY, float(q * 360) / 255.0f, nullptr);
      break;
    case 23:
      return RunIrisClose(p, display, settled, scene);
    case 24:
      display.CircleWipe(CX, CY, q * kWipeRadiusMax / 255, scene, settled);
      break;
    case 25:
      display.QuadrantWipe(scene, settled, qf / 256.0f);
      break;
    case 26:
      display.ClockWipe(scene, settled, qf / 255.0f);
      break;
    case 27:
      display.SplitBlendVertical(scene, settled, qf / 255.0f);
      break;
    case 28:
      display.SplitBlendHorizontal(scene, settled, qf / 255.0f);
      break;
    case 31:
      display.Dissolve(scene, settled, 4, float(p) / 256.0f);
      break;
    case 37:
      CopyWhole(display, scene);
      display.CircleGather(scene, settled, float(p) / 256.0f);
      break;
    default: {
      const PictureKernel kernel = TwoPhaseKernel(code);
      if (!kernel) return 0;
      if (p < 256) {
        (display.*kernel)(settled, float(p) / 256.0f);
      } else {
        (display.*kernel)(scene, float(512 - p) / 256.0f);
      }
      break;
    }
  }
  return FrameDone();
}

}  // namespace

UdCommand UdCommandFor(int32_t kind, int32_t a1, int32_t a2, DWORD now) {
  const int32_t t = int32_t(now);
  const int32_t duration = a1 > 0 ? a1 : kTransitionDefaultMs;
  const int32_t pitch = a1 > 0 ? a1 : kStripeDefaultPitch;
  if (kind == 1) return {GC_CROSSFADE, duration, t};
  if (kind == 2) return {GC_RULE_WIPE, a2 > 0 ? a2 : kTransitionDefaultMs, t};
  if (kind >= 10 && kind <= 13) return {kind - 1, pitch, 0};
  if (kind >= 15 && kind <= 18) return {kind - 2, pitch, 0};
  if (kind >= 19 && kind <= 39) return {kind - 2, duration, t};
  return {GC_SHOW_SCENE, 0, 0};
}

void CmdUd() {
  const GraphicCommandHost& h = GraphicHost();
  const int32_t kind = ArgInt(0);
  if (kind == 0) {
    h.RedrawSprites(IsWindowShown(*h.pCurrentWindow) ? 1 : 0);
    SetGraphicCommand(GC_SHOW_SCENE, 0, 0, W, H);
  } else {
    // The scene built so far becomes the old picture.
    CBuffer display, settled, scene;
    AttachScreenView(&display, LAYER_DISPLAY);
    AttachScreenView(&settled, LAYER_SETTLED);
    AttachScreenView(&scene, LAYER_SCENE);
    CopyWhole(settled, scene);
    CopyWhole(display, scene);
    h.RedrawSprites(0);
    if (kind == 2) LoadRulePicture();
    const UdCommand cmd = UdCommandFor(kind, ArgInt(1), ArgInt(2), h.GetTime());
    SetGraphicCommand(cmd.code, 0, 0, W, H, cmd.w5, cmd.w6);
    for (int w = 0, n = h.GetWindowCount(); w < n; ++w) h.SetWindowVisibility(w, kWindowClosed);
  }
  *h.pPendingState = kPendingEffect;
  h.DisableSaveMenu();
  h.DisableLoadMenu();
}

void CmdUdWait() {}

bool IsSceneTransitionCode(int32_t code) {
  return code == GC_SHOW_SCENE || code == GC_CROSSFADE || code == GC_RULE_WIPE ||
         (code >= GC_STRIPE_FIRST && code <= GC_TIMED_LAST) || code == GC_LOAD_CROSSFADE;
}

int RunSceneTransition(CBuffer& display, CBuffer& settled, CBuffer& compose, CBuffer& scene) {
  const int32_t code = GraphicCommandCode();
  if (code == GC_SHOW_SCENE) return ShowSceneAtOnce(display, settled, compose);
  if (code >= GC_STRIPE_FIRST && code <= GC_STRIPE_LAST) return RunStripes(code, display, settled, scene);
  if (code >= GC_SWEEP_FIRST && code <= GC_SWEEP_LAST) return RunSweep(code, display, settled, scene);
  if (IsSceneTransitionCode(code)) return RunTimed(code, display, settled, scene);
  return 0;
}

}  // namespace zel
