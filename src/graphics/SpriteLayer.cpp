/*
 * Rebuilds the scene from the sprite and button tables and puts message windows on top.
 * RedrawSprites paints in a fixed order: background, normal sprites, buttons, then system sprites
 * if asked for. When they are left out it sets the recompose flag, which DrawMsgWindow answers
 * with a full rebuild before it calls ComposeMsgWindow. A window starts from a clean copy of the
 * source layer, so nothing from its previous drawing remains, and its name plate goes on last.
 */
#include "graphics/SpriteLayer.h"

#include <cstdio>
#include <cstring>

#include "app/AppBase.h"
#include "game/ZelServices.h"
#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "scene/DisplayTables.h"
#include "scene/MessageWindow.h"
#include "scene/SceneLinks.h"

namespace zel {

namespace {

// A record counts as in use when its name is not empty.
bool Visible(const CImageRecord* r) { return r && r->szName[0]; }

// FillColor is kept as scripts write it (0x00RRGGBB); the screens take a COLORREF.
COLORREF FillColorRef() {
  // The red and blue bytes change places: 0x00FF8000 becomes RGB(255, 128, 0), which is the
  // COLORREF 0x000080FF.
  const uint32_t rgb = Scene().GetFillColor();
  return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

void DrawSprite(CImageRecord* r) {
  DrawImageRecord(r, r->sX, r->sY, ComposeScreen, r->cStripFrame, r->cStripFrames, 255, 1, 1);
}

// Button positions are relative to the window. The right and bottom edges are exclusive, so
// neighbouring buttons never both claim a pixel on their shared edge.
bool MouseOver(const CMsgWindowRecord* w, const CImageRecord& pic, int mx, int my) {
  const int x = w->sX + pic.sX, y = w->sY + pic.sY;
  const int h = ImageFrameHeight(pic);
  return mx >= x && mx < x + pic.sWidth && my >= y && my < y + h;
}

}  // namespace

bool HasFramePicture(const CMsgWindowRecord* w) {
  const CImageRecord& f = w->frame;
  return f.szName[0] && f.pPixels && f.sWidth > 0 && f.sHeight > 0;
}

// Goes by the frame's stored size alone, without asking for loaded pixels as HasFramePicture does.
void WindowArea(const CMsgWindowRecord* w, int* width, int* height) {
  if (w->frame.sWidth != 0 && w->frame.sHeight != 0) {
    *width = w->frame.sWidth;
    *height = w->frame.sHeight;
  } else {
    *width = w->sWidth;
    *height = w->sHeight;
  }
}

// Slot 0 is the background, so the table loops start at 1. The first loop only reports misplaced
// sprites, one message box for each; drawing then goes on and still separates the kinds itself.
void RedrawSprites(int withSystemSprites) {
  // Every normal sprite must come before every system sprite.
  bool systemSeen = false;
  const int count = TableCount(SpriteTable);
  for (int i = 1; i < count; ++i) {
    const CImageRecord* r = SpriteTable[i];
    if (r->cKind != 0) {
      systemSeen = true;
    } else if (systemSeen) {
      char text[256];
      std::snprintf(text, sizeof text,
                    "スプライトナンバー %d より後のスプライトで通常スプライトを使用しています。\n"
                    "システムスプライトを指定してください。",
                    i);
      AppMessageBox(text, MB_OK);
    }
  }

  bool drewScene = false;
  CImageRecord* bg = GetSpriteRecord(0);
  if (Visible(bg)) {
    DrawSprite(bg);
    drewScene = true;
  } else {
    // Without a background picture nothing would cover the last scene, so both screens are filled
    // first.
    vsClear(ComposeScreen, FillColorRef());
    vsClear(SceneScreen, FillColorRef());
  }
  for (int i = 1; i < count; ++i) {
    CImageRecord* r = SpriteTable[i];
    if (Visible(r) && r->cKind == 0) {
      DrawSprite(r);
      drewScene = true;
    }
  }
  for (int i = 0; ButtonTable && !IsTableEnd(ButtonTable[i]); ++i) {
    CButtonRecord* b = ButtonTable[i];
    if (!Visible(&b->image) || b->image.bState == 3) continue;
    // A redraw puts the button back to its normal state and draws frame 0; state 3 was skipped
    // above and keeps its value.
    b->image.bState = 0;
    DrawImageRecord(&b->image, b->image.sX, b->image.sY, ComposeScreen, 0, 2, 255, 0, 1);
    if (b->szLabel[0]) DrawShadowText(b->szLabel, b->image.sX + b->sLabelX, b->image.sY + b->sLabelY, 1);
  }
  // Reached with neither a background nor a normal sprite drawn; buttons do not count.
  if (!drewScene) DrawOverlayEffects(ComposeScreen, 1);
  if (withSystemSprites) {
    for (int i = 1; i < count; ++i) {
      CImageRecord* r = SpriteTable[i];
      if (Visible(r) && r->cKind >= 1) DrawSprite(r);
    }
  } else {
    Scene().SetRecomposePending(1);
  }
}

void DrawNamePlate(CMsgWindowRecord* window, BYTE* destination, const BYTE* source) {
  if (!window || !destination) return;
  // Layer 1 while the raster state is non-zero, else layer 0.
  if (!source) source = LayerBits(Scene().GetRasterState() != 0 ? 1 : 0);
  const int x = window->sX + 21, y = window->sY;
  // Corners are inclusive, hence the - 1: a cell 100 wide at x 21 ends at 120.
  RECT r = {x, y, x + GetNameCellWidth() - 1, y + GetNameCellHeight() - 1};
  CopyLayerRect(window, destination, source, &r);
  SetNameWndTarget(destination, kScreenW, -kScreenH, 32);
  DrawNameWnd(window->sX, window->sY);
}

// Later steps paint over earlier ones: clean background, frame picture, idle buttons, hovered
// button, name plate. Buttons in state 3 are neither drawn nor hit by the mouse.
void ComposeMsgWindow(CMsgWindowRecord* window, int destLayer, int sourceLayer, int) {
  if (!window) return;
  BYTE* dest = LayerBits(destLayer);
  BYTE* src = LayerBits(sourceLayer);
  const int wx = window->sX, wy = window->sY;
  RECT plate = {wx + 21, wy, wx + 21 + GetNameCellWidth() - 1, wy + GetNameCellHeight() - 1};
  CopyLayerRect(window, dest, src, &plate);
  RECT area = {wx, wy, wx + window->sWidth - 1, wy + window->sHeight - 1};
  CopyLayerRect(window, dest, src, &area);
  if (HasFramePicture(window))
    DrawImageRecord(&window->frame, wx + window->frame.sX, wy + window->frame.sY, LayerScreen(destLayer), 0,
                    window->frame.cStripFrames, 255, 0, 0);

  // The button under the mouse is drawn last, highlighted.
  CButtonRecord* hovered = nullptr;
  if (Scene().IsGameWindowActive()) {
    int mx = -1, my = -1;
    Scene().GetMouseXY(&mx, &my);
    // No break here: where buttons overlap, the last one in the list wins.
    for (CButtonRecord* b = window->pButtons; b; b = b->pNext)
      if (Visible(&b->image) && b->image.bState != 3 && MouseOver(window, b->image, mx, my)) hovered = b;
  }
  for (CButtonRecord* b = window->pButtons; b; b = b->pNext) {
    if (b == hovered || !Visible(&b->image) || b->image.bState == 3) continue;
    DrawImageRecordDimmed(&b->image, wx + b->image.sX, wy + b->image.sY, 0, 2, destLayer, sourceLayer);
    if (CImageRecord* pic = b->pHover) {
      // The second picture shows only over its button: its area is repaired.
      const int hx = wx + pic->sX, hy = wy + pic->sY;
      RECT hr = {hx, hy, hx + pic->sWidth - 1, hy + pic->sHeight - 1};
      CopyLayerRect(window, dest, src, &hr);
      if (window == GetCurrentWindowRecord()) {
        // The same area relative to the frame picture, with exclusive right and bottom, unlike hr.
        // For pic->sX 120, frame.sX 20 and a width of 50 it runs from 100 to 150.
        RECT inFrame = {hx - wx - window->frame.sX, hy - wy - window->frame.sY, 0, 0};
        inFrame.right = inFrame.left + pic->sWidth;
        inFrame.bottom = inFrame.top + pic->sHeight;
        RestoreWindowBackground(dest, &inFrame, POINT{hx, hy});
      }
    }
  }
  if (hovered) {
    // Frame 2 is the pressed look, frame 1 the plain highlight; idle buttons above use frame 0.
    const int frame = (hovered->image.bState == 2 || hovered->cPressed == 2) ? 2 : 1;
    DrawImageRecordDimmed(&hovered->image, wx + hovered->image.sX, wy + hovered->image.sY, frame, 2,
                          destLayer, sourceLayer);
    if (CImageRecord* pic = hovered->pHover)
      DrawImageRecord(pic, wx + pic->sX, wy + pic->sY, LayerScreen(destLayer), 0, 0, 255, 0, 0);
  }
  // DrawNamePlate copies its area from the source again, so anything drawn there above is
  // replaced.
  DrawNamePlate(window, dest, src);
}

void DrawMsgWindow(CMsgWindowRecord* window, int sourceLayer, int present) {
  if (!window) return;
  bool recomposed = false;
  // RedrawSprites(1) does not set the pending flag again, so clearing it afterwards holds until
  // the next redraw without system sprites.
  if (Scene().GetRecomposePending()) {
    // The scene is rebuilt with its system sprites before the window goes on it.
    RedrawSprites(1);
    BYTE* compose = vsGetBits(ComposeScreen);
    BYTE* display = vsGetBits(DisplayScreen);
    if (compose && display) std::memcpy(display, compose, size_t(kScreenW) * kScreenH * 4);
    Scene().SetRecomposePending(0);
    recomposed = true;
  }
  ComposeMsgWindow(window, 3, sourceLayer, present);
  if (!present) return;
  // A rebuild changed the whole display layer, so all of it is shown; otherwise the window's own
  // rectangle is enough.
  if (recomposed)
    PresentRect(0, 0, 0, 0, kScreenW, kScreenH, nullptr);
  else
    PresentRect(window->sX, window->sY, window->sX, window->sY, window->sWidth, window->sHeight, nullptr);
}

}  // namespace zel
