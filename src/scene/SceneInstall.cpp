/*
 * Connects the graphic commands to the scene code. The small adapters here take window and layer
 * numbers and turn them into the records and screens that the scene functions work on.
 * InstallScenePresentation copies the host in use into g_host, overwrites the scene's entries and
 * installs the copy, so an entry it does not set keeps its earlier function.
 */
#include "scene/SceneInstall.h"

#include "game/ZelServices.h"
#include "graphics/ImageDraw.h"
#include "graphics/ImageLoader.h"
#include "graphics/SpriteLayer.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/GraphicCommandHost.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "scene/SceneLinks.h"
#include "scene/SceneTextHooks.h"

namespace zel {

namespace {

// SetGraphicCommandHost receives this object's address, so it needs static storage to outlive the
// install call.
GraphicCommandHost g_host;

// FillColor is kept as scripts write it (0x00RRGGBB); the clears take a COLORREF.
COLORREF FillColorRef() {
  // The bytes change places: 0x00FF8000 splits into 0xFF, 0x80 and 0x00, and RGB packs them as the
  // COLORREF 0x000080FF.
  const uint32_t rgb = Scene().GetFillColor();
  return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

int Visibility(int window) {
  const CMsgWindowRecord* w = GetWindowRecord(window);
  // A number without a record reads as 2, which differs from the 1 of a shown window.
  return w ? w->cVisible : 2;
}

void SetVisibility(int window, int visibility) {
  if (CMsgWindowRecord* w = GetWindowRecord(window)) w->cVisible = static_cast<signed char>(visibility);
}

void ResetText(int window) {
  if (CMsgWindowRecord* w = GetWindowRecord(window)) ResetWindowCursor(w);
}

void DrawWindow(int window, int sourceLayer, int present) {
  DrawMsgWindow(GetWindowRecord(window), sourceLayer, present);
}

}  // namespace

void InstallScenePresentation() {
  InitMessageTextBuffer();
  InstallSceneTextHooks();
  // The bmp command's export writes through the game object's writer.
  CImageLoaderEnv env = GetImageLoaderEnv();
  env.pfnWriteBmpFile = WriteBmpFile;
  SetImageLoaderEnv(env);

  g_host = GraphicHost();
  // These three are addresses, not values, so a write through the host changes the very variables
  // the scene code reads.
  g_host.pPendingState = &PendingState;
  g_host.pSkipMode = &SkipMode;
  g_host.pCurrentWindow = &CurrentWindow;
  g_host.RedrawSprites = RedrawSprites;
  g_host.DrawOverlayEffects = [](int layer, int step) { DrawOverlayEffects(LayerScreen(layer), step); };
  g_host.DrawRasterWave = [](int layer, int step) { DrawRasterWave(LayerScreen(layer), step); };
  g_host.GetSpriteTable = [] { return SpriteTable; };
  g_host.DrawImageRecord = [](CImageRecord* rec, int x, int y, int layer, int stripFrame,
                              int stripFramesLess1, int alpha, int compose, int overlay) {
    DrawImageRecord(rec, x, y, LayerScreen(layer), stripFrame, stripFramesLess1, alpha, compose, overlay);
  };
  g_host.GetFillColor = FillColorRef;
  g_host.IsOverlayEffectActive = [] { return Scene().IsOverlayEffectActive(); };
  g_host.GetWindowCount = [] { return TableCount(WindowTable); };
  g_host.GetWindowVisibility = Visibility;
  g_host.SetWindowVisibility = SetVisibility;
  g_host.ResetWindowText = ResetText;
  g_host.DrawMsgWindow = DrawWindow;
  g_host.RedrawWindowText = RedrawWindowText;
  // Before the page buffer exists the answer is an empty string, so the first character can be
  // read.
  g_host.GetMessageText = []() -> const char* { return MessageTextBuffer ? MessageTextBuffer : ""; };
  g_host.ClearMessageText = ClearMessageText;
  g_host.SetContinueFlag = [](int flag) { ContinueFlag = flag; };
  g_host.RunTypewriterStep = RunTypewriterStep;
  g_host.EndWindowClearWait = EndWindowClearWait;
  SetGraphicCommandHost(&g_host);
}

}  // namespace zel
