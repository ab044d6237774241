#include "scene/GraphicCommandProcessor.h"

#include <string>

#include "app/AppBase.h"
#include "platform/text.h"
#include "savedata/SystemSettings.h"
#include "scene/GraphicCommandHost.h"
#include "scene/SceneTransition.h"
#include "script/ScriptState.h"

namespace zel {

namespace {

GraphicCommandRunner g_motionRunner = nullptr;
GraphicCommandRunner g_fadeRunner = nullptr;

constexpr int kTextSpeedWholeMessage = 3;

bool IsWindowShown(int window) {
  const GraphicCommandHost& h = GraphicHost();
  return window >= 0 && window < h.GetWindowCount() && h.GetWindowVisibility(window) == kWindowShown;
}

// Codes 1 and 2, in one tick: the current window is cleared (and presented for
// code 1), the page's text is dropped and the wait that queued the clear ends.
// The tick reports no change; saving and loading stay as they were.
int RunWindowClear(int32_t code) {
  const GraphicCommandHost& h = GraphicHost();
  const int window = *h.pCurrentWindow;
  if (window >= 0 && window < h.GetWindowCount()) {
    h.ResetWindowText(window);
    h.DrawMsgWindow(window, LAYER_COMPOSE, code == GC_CLEAR_WINDOW ? 1 : 0);
  }
  RemoveGraphicCommand(0);
  h.ClearMessageText();
  RootScriptFrame.m_pTextCursor = TextOutBuffer;
  RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor;
  h.EndWindowClearWait();
  return 0;
}

bool HasPicture(const CImageRecord* rec) { return rec && rec->szName[0] != 0; }

bool IsAnimatedFormat(int format) {
  return format != IMG_INDEXED && format != IMG_PALETTE_ALPHA && format != IMG_RGB && format != IMG_RGBA;
}

bool IsTableEnd(CImageRecord* rec) { return rec == static_cast<CImageRecord*>(ImageTableEnd()); }

void DrawSprite(CImageRecord* rec) {
  GraphicHost().DrawImageRecord(rec, rec->sX, rec->sY, LAYER_COMPOSE, rec->cStripFrame, rec->cStripFrames,
                                255, 1, 1);
}

// The window text of the default frame: the message so far and the part of the
// current chunk already typed, when the typewriter stands inside a chunk; null
// for the stored message.
bool BuildTypedText(std::string* text) {
  const char* start = RootScriptFrame.m_pTextStart;
  const char* cursor = RootScriptFrame.m_pTextCursor;
  if (!start || !cursor || cursor < start) return false;
  const unsigned char c = static_cast<unsigned char>(*cursor);
  if (!(plat::IsSjisLead(c) || c == '\\' || c == '@')) return false;
  const char* message = GraphicHost().GetMessageText();
  *text = message ? message : "";
  text->append(start, cursor);
  return true;
}

}  // namespace

void SetSpriteMotionRunner(GraphicCommandRunner runner) { g_motionRunner = runner; }
void SetScreenFadeRunner(GraphicCommandRunner runner) { g_fadeRunner = runner; }

void AttachScreenView(CBuffer* view, int layer) {
  BYTE* bits = GraphicHost().GetScreenBits(layer);
  if (bits) {
    view->Attach(kLayerWidth, -kLayerHeight, 32, bits);
  } else {
    view->Attach(0, 0, 32, nullptr);
  }
  view->SetMmxFlagPtr(GetApp()->GetMmxFlagPtr());
}

bool IsGraphicSkip() {
  const int32_t skip = *GraphicHost().pSkipMode;
  return skip == 4 || skip == 8 || SystemSettings.NoEffects == 1;
}

int32_t GraphicProgress(int32_t start, int32_t duration, bool halfScale) {
  const uint64_t final = halfScale ? 512 : 256;
  // A zero duration would divide by zero and a negative one, taken as unsigned,
  // would never end: both count as complete.
  if (IsGraphicSkip() || duration <= 0) return int32_t(final);
  const uint64_t elapsed = uint32_t(GraphicHost().GetTime() - uint32_t(start));
  const uint64_t d = uint64_t(duration);
  const uint64_t p = halfScale ? ((elapsed << 9) / d) << 1 : (elapsed << 8) / d;
  return int32_t(p < final ? p : final);
}

int EndGraphicCommand() {
  const GraphicCommandHost& h = GraphicHost();
  if (*h.pPendingState != kPendingBacklog) *h.pPendingState = kPendingNone;
  RemoveGraphicCommand(0);
  h.EnableSaveMenu();
  h.EnableLoadMenu();
  *h.pFramePhase = 0;
  return 1;
}

int RecomposeScene() {
  const GraphicCommandHost& h = GraphicHost();
  CImageRecord** table = h.GetSpriteTable();
  if (!table) return 0;
  bool animated = false;
  for (CImageRecord** p = table; !IsTableEnd(*p); ++p)
    if (HasPicture(*p) && IsAnimatedFormat((*p)->cFormat)) animated = true;
  const int raster = h.GetRasterState();
  if (!animated && raster == 0 && h.IsOverlayEffectActive() == 0) return 0;
  if (h.GetScenePending() == 1) return 0;

  const int window = *h.pCurrentWindow;
  const bool shown = IsWindowShown(window);
  CBuffer compose, scene, display;
  AttachScreenView(&compose, LAYER_COMPOSE);
  AttachScreenView(&scene, LAYER_SCENE);
  AttachScreenView(&display, LAYER_DISPLAY);
  if (!animated) {
    compose.Copy(0, 0, kLayerWidth, kLayerHeight, scene, 0, 0);
    if (raster != 0) {
      h.DrawRasterWave(LAYER_COMPOSE, 1);
    } else {
      h.DrawOverlayEffects(LAYER_COMPOSE, 1);
    }
    if (shown)
      for (CImageRecord** p = table + 1; !IsTableEnd(*p); ++p)
        if (HasPicture(*p) && (*p)->cKind >= 1) DrawSprite(*p);
  } else {
    int drawn = 0;
    for (CImageRecord** p = table; !IsTableEnd(*p); ++p) {
      CImageRecord* rec = *p;
      if (!HasPicture(rec)) continue;
      if (p == table || rec->cKind == 0 || shown) {
        DrawSprite(rec);
        ++drawn;
      }
    }
    if (drawn == 0) {
      compose.Clear(h.GetFillColor());
      h.DrawOverlayEffects(LAYER_COMPOSE, 1);
    }
  }
  display.Copy(0, 0, kLayerWidth, kLayerHeight, compose, 0, 0);

  if (*h.pPendingState == kPendingBacklog) {
    h.DrawBacklogPage(1);
  } else if (shown) {
    std::string text;
    const bool built = BuildTypedText(&text);
    if (SystemSettings.TextSpeed == kTextSpeedWholeMessage && built && text.empty()) {
      h.ResetWindowText(window);
      h.DrawMsgWindow(window, LAYER_COMPOSE, 0);
      const int32_t skip = *h.pSkipMode;
      if (skip != 4 && skip != 8) h.RunTypewriterStep();
    } else {
      h.RedrawWindowText(LAYER_COMPOSE, 0, built ? text.c_str() : nullptr);
    }
  }
  return 1;
}

int RunSpriteMotion(CBuffer& display, CBuffer& settled, CBuffer& compose, CBuffer& scene) {
  const int32_t code = GraphicCommandCode();
  if (code > GC_TYPEWRITER) return 0;
  if ((code >= GC_NONE && code <= GC_CLEAR_WINDOW_QUIET) || code >= GC_FADE_TO_BLACK) {
    if (GraphicHost().GetScreenFade() != 0) return 0;
    return RecomposeScene();
  }
  if (code >= GC_MOTION_FIRST && code <= GC_GROUP_TIMER_LAST)
    return g_motionRunner ? g_motionRunner(display, settled, compose, scene) : 0;
  return 0;  // 3 to 38 belong to the transitions; members 68 to 70 wait for a timer
}

int RunScreenTransition(CBuffer& display, CBuffer& settled, CBuffer& compose, CBuffer& scene) {
  const int32_t code = GraphicCommandCode();
  if (code == GC_CLEAR_WINDOW || code == GC_CLEAR_WINDOW_QUIET) return RunWindowClear(code);
  if (IsSceneTransitionCode(code)) return RunSceneTransition(display, settled, compose, scene);
  if (code >= GC_FADE_TO_BLACK && code <= GC_FADE_FROM_WHITE)
    return g_fadeRunner ? g_fadeRunner(display, settled, compose, scene) : 0;
  return 0;
}

int UpdateGraphicCommand() {
  CBuffer display, settled, compose, scene;
  AttachScreenView(&display, LAYER_DISPLAY);
  AttachScreenView(&settled, LAYER_SETTLED);
  AttachScreenView(&compose, LAYER_COMPOSE);
  AttachScreenView(&scene, LAYER_SCENE);
  if (!display.GetBits() || !settled.GetBits() || !compose.GetBits() || !scene.GetBits()) return 0;
  const int motion = RunSpriteMotion(display, settled, compose, scene);
  const int transition = RunScreenTransition(display, settled, compose, scene);
  return (motion || transition) ? 1 : 0;
}

}  // namespace zel
