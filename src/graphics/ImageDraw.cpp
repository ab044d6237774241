/*
 * Draws image records into 800 x 600 32-bit pictures and moves finished layers between them.
 * DrawImageRecord is the central path: it picks the target screen, clears behind the background
 * sprite where needed, hands the pixels to a routine chosen by format, and after the top-most
 * normal sprite brings the scene into ComposeScreen. That last step depends on the sprite table,
 * so the other normal sprites have to be drawn before the top one. Raw pixels are wrapped in
 * short-lived CBuffer objects for blending. Animation positions live in the records and their
 * groups, so drawing an animated record also changes it.
 */
#include "graphics/ImageDraw.h"

#include <cstring>

#include "app/AppBase.h"
#include "graphics/AlphaTable.h"
#include "graphics/Buffer.h"
#include "graphics/VirtualScreen.h"
#include "platform/crt.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/SceneLinks.h"

namespace zel {

namespace {

DWORD ClockSeed() { return GetApp()->GetTime(); }
// Not null: SetBlinkSeedSource puts ClockSeed back when it is given null, so the blink code calls
// it unchecked.
DWORD (*g_seedSource)() = ClockSeed;

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// Rows are stored top-down, the layout BlitSpriteClipped also computes by hand; the negative
// height says so, as in a Windows DIB.
void WrapScreen(CBuffer* b, BYTE* pixels) {
  b->Attach(kScreenW, -kScreenH, 32, pixels);
  b->SetMmxFlagPtr(GetApp()->GetMmxFlagPtr());
}

// A w x h 32-bit picture at pixels.
void WrapPicture(CBuffer* b, const BYTE* pixels, int w, int h) {
  // The const is cast away because Attach takes writable pixels; the wrapped picture must stay on
  // the source side of a blend.
  b->Attach(w, -h, 32, const_cast<BYTE*>(pixels));
}

// Blocks large enough for what the format reads.
bool RecordFits(const CImageRecord* rec) {
  if (!rec->pPixels || rec->sWidth <= 0 || rec->sHeight <= 0) return false;
  // Multiplied in 64 bits so that area * 4 * frames cannot wrap and let a short block pass. An 800
  // x 600 IMG_RGB record needs 1,920,000 bytes.
  const uint64_t area = uint64_t(rec->sWidth) * uint64_t(rec->sHeight);
  switch (rec->cFormat) {
    case IMG_PALETTE_ALPHA:
      return rec->pPalette && rec->pAlpha && rec->dwPixelBytes >= area && rec->dwAlphaBytes >= area;
    case IMG_INDEXED:
      return rec->pPalette && rec->dwPixelBytes >= area;
    case IMG_RGB:
    case IMG_RGBA:
    case IMG_ANIM_PARTS:
      return rec->dwPixelBytes >= area * 4;
    case IMG_ANIM_BASE:
    case IMG_ANIM_FRAMES:
      return rec->wFrames > 0 && rec->dwPixelBytes >= area * 4 * rec->wFrames;
    default:
      return false;
  }
}

// The record's blend by draw mode onto dest.
void BlendByMode(CBuffer& dest, int x, int y, int w, int h, const CBuffer& src, int sx, int sy, int mode,
                 int alpha) {
  // The alpha argument reaches the default branch alone; modes 1 to 3 ignore it.
  switch (mode) {
    case 1:
      dest.AddBlend(x, y, w, h, src, sx, sy);
      break;
    case 2:
      dest.TintByAlpha(x, y, w, h, src, sx, sy, kBlack);
      break;
    case 3:
      dest.TintByAlpha(x, y, w, h, src, sx, sy, kWhite);
      break;
    default:
      dest.BltAlphaScaled(x, y, w, h, src, sx, sy, alpha);
      break;
  }
}

// The index of the last visible normal sprite (sprite 0 included), or -1.
int TopNormalSprite() {
  // Null slots and records with an empty name are passed over; a later match replaces an earlier
  // one, so table order decides which is on top.
  int top = -1;
  for (int i = 0; SpriteTable && !IsTableEnd(SpriteTable[i]); ++i) {
    const CImageRecord* r = SpriteTable[i];
    if (r && r->szName[0] && r->cKind == 0) top = i;
  }
  return top;
}

// The animation frame to show: value k of record n, kept inside the picture's frames.
int AnimFrame(const CImageRecord* rec, int n, int k) {
  int frame = GetAnimRecordValue(rec, n, k);
  // With 4 frames, a value of 7 or of -1 shows frame 3. A record without frames gives 0 through
  // the next line.
  if (frame < 0 || frame >= rec->wFrames) frame = rec->wFrames - 1;
  return frame < 0 ? 0 : frame;
}

// Steps the record's current frame, wrapping past the record's count.
void StepAnimation(CImageRecord* rec) {
  // With a count of 3 the position runs 0, 1, 2, 0; with a count of 0 it stays at 0.
  int count = GetAnimRecordCount(rec, rec->wAnimNo);
  int next = rec->wCurFrame + 1;
  rec->wCurFrame = WORD(count > 0 && next < count ? next : 0);
}

}  // namespace

void SetBlinkSeedSource(DWORD (*source)()) { g_seedSource = source ? source : ClockSeed; }

VirtualScreen* LayerScreen(int layer) {
  switch (layer) {
    case 0:
      return SettledScreen;
    case 1:
      return ComposeScreen;
    case 2:
      return SceneScreen;
    default:
      return DisplayScreen;
  }
}

BYTE* LayerBits(int layer) { return vsGetBits(LayerScreen(layer)); }

void BlitSpriteClipped(const CImageRecord* rec, int sx, int sy, int w, int h, int x, int y, BYTE* destination,
                       int alpha) {
  if (!rec || !destination || !RecordFits(rec)) return;
  // This format is passed on uncut, and is the one case here that uses alpha.
  if (rec->cFormat == IMG_RGBA) {
    DrawRgbaRecord(rec, sx, sy, w, h, x, y, destination, alpha);
    return;
  }
  const int pw = rec->sWidth, ph = rec->sHeight;
  // The source rectangle within the picture, then the destination within the screen.
  if (sx < 0) {
    // Cutting the source on the left moves the destination right by as much: sx -5, w 20, x 10
    // become sx 0, w 15, x 15. This has to precede the screen clipping, because it changes x and
    // y.
    w += sx;
    x -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    y -= sy;
    sy = 0;
  }
  // Later cuts on the left lower w by what they add to sx, so the source stays inside the picture
  // from here on.
  if (w > pw - sx) w = pw - sx;
  if (h > ph - sy) h = ph - sy;
  if (x < 0) {
    // The reverse case: x -10 with w 50 and sx 0 leaves w 40, sx 10 and x 0.
    w += x;
    sx -= x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    sy -= y;
    y = 0;
  }
  if (w > kScreenW - x) w = kScreenW - x;
  if (h > kScreenH - y) h = kScreenH - y;
  // Must come before the copy loop: a negative width cast to size_t would become a huge memcpy
  // length.
  if (w <= 0 || h <= 0) return;
  for (int r = 0; r < h; ++r) {
    BYTE* d = destination + (size_t(y + r) * kScreenW + x) * 4;
    const size_t row = size_t(sy + r) * pw + sx;
    if (rec->cFormat == IMG_RGB) {
      // Copies the fourth byte along with the colour, unlike the palette-alpha path below, which
      // keeps the destination's.
      std::memcpy(d, rec->pPixels + row * 4, size_t(w) * 4);
      continue;
    }
    const BYTE* index = rec->pPixels + row;
    for (int c = 0; c < w; ++c, d += 4) {
      const BYTE i = index[c];
      const BYTE* pal = rec->pPalette + 4 * i;
      if (rec->cFormat == IMG_INDEXED) {
        // Palette index 0 is transparent.
        if (!i) continue;
        d[0] = pal[0];
        d[1] = pal[1];
        d[2] = pal[2];
        d[3] = 0;
        continue;
      }
      // The alpha plane has one byte per pixel, so the index plane's offset serves it too. 0 and
      // 255 are handled without the table.
      const int a = rec->pAlpha[row + c];
      if (a == 0) continue;
      if (a == 255) {
        d[0] = pal[0];
        d[1] = pal[1];
        d[2] = pal[2];
        continue;
      }
      // The two weights add up to 255: an alpha of 64 weighs the palette colour by 64 and the
      // existing pixel by 191.
      for (int k = 0; k < 3; ++k) d[k] = BYTE(AlphaTableValue(a, pal[k]) + AlphaTableValue(255 - a, d[k]));
    }
  }
}

void DrawRgbaRecord(const CImageRecord* rec, int sx, int sy, int w, int h, int x, int y, BYTE* destination,
                    int alpha) {
  if (!rec || !destination || rec->cFormat != IMG_RGBA || !RecordFits(rec)) return;
  CBuffer dest, src;
  WrapScreen(&dest, destination);
  WrapPicture(&src, rec->pPixels, rec->sWidth, rec->sHeight);
  // Coordinates go on uncut; clipping is left to the CBuffer blends.
  BlendByMode(dest, x, y, w, h, src, sx, sy, rec->cDrawMode, alpha);
}

void DrawAnimSprite(CImageRecord* rec, VirtualScreen* screen, int x, int y, int) {
  BYTE* pixels = vsGetBits(screen);
  if (!pixels || rec->cFormat != IMG_ANIM_BASE || !RecordFits(rec)) return;
  const int w = rec->sWidth, h = rec->sHeight;
  // Frames lie one after another in pPixels, frame 0 being the base as well. At 100 x 50 a frame
  // takes 20,000 bytes, so frame 3 starts at byte 60,000.
  const size_t frameBytes = size_t(w) * h * 4;
  const int frame = AnimFrame(rec, rec->wAnimNo, rec->wCurFrame);
  CBuffer dest, base, pic;
  WrapScreen(&dest, pixels);
  WrapPicture(&base, rec->pPixels, w, h);
  WrapPicture(&pic, rec->pPixels + frameBytes * frame, w, h);
  // Modes 2 and 3 use the chosen frame alone; the others combine it with the base. The caller's
  // alpha has no effect on this format.
  switch (rec->cDrawMode) {
    case 1:
      dest.AlphaBlendSurfaces(x, y, w, h, pic, 0, 0, base, 0, 0);
      break;
    case 2:
      dest.TintByAlpha(x, y, w, h, pic, 0, 0, kBlack);
      break;
    case 3:
      dest.TintByAlpha(x, y, w, h, pic, 0, 0, kWhite);
      break;
    default:
      dest.BlendFrameOverBase(x, y, w, h, pic, 0, 0, base, 0, 0);
      break;
  }
  // Steps once per completed draw, so the animation's speed follows how often the record is drawn.
  // The early return above leaves the position alone.
  StepAnimation(rec);
}

void DrawFrameSprite(CImageRecord* rec, VirtualScreen* screen, int x, int y, int alpha) {
  BYTE* pixels = vsGetBits(screen);
  if (!pixels || rec->cFormat != IMG_ANIM_FRAMES || !RecordFits(rec)) return;
  const int w = rec->sWidth, h = rec->sHeight;
  const int frame = AnimFrame(rec, rec->wAnimNo, rec->wCurFrame);
  CBuffer dest, pic;
  WrapScreen(&dest, pixels);
  // Same frame layout as in DrawAnimSprite, but each frame is drawn by itself, with no base, and
  // alpha counts in the default mode.
  WrapPicture(&pic, rec->pPixels + size_t(w) * h * 4 * frame, w, h);
  BlendByMode(dest, x, y, w, h, pic, 0, 0, rec->cDrawMode, alpha);
  StepAnimation(rec);
}

void DrawCompositeSprite(CImageRecord* rec, VirtualScreen* screen, int x, int y, int alpha) {
  BYTE* pixels = vsGetBits(screen);
  if (!pixels || rec->cFormat != IMG_ANIM_PARTS || !rec->ppGroups || !rec->ppFrames || !rec->pwFrameGroup)
    return;
  CBuffer dest;
  WrapScreen(&dest, pixels);
  // The record carries the draw position while it is being drawn and gets its own back at the end;
  // any return added in between must restore it too.
  const SHORT savedX = rec->sX, savedY = rec->sY;
  rec->sX = static_cast<SHORT>(x);
  rec->sY = static_cast<SHORT>(y);

  // Draws a frame block; its size is that of the group it belongs to.
  auto drawFrame = [&](int frame, int at_x, int at_y) {
    // Passing -1 asks for the frame block itself; the group loop below passes n - 1 with frame 0
    // to get a crop of the base.
    BYTE* block = GetImageFrame(rec, frame, -1);
    CImageGroup* owner = GetImageGroupRect(rec, rec->pwFrameGroup[frame]);
    if (!block || !owner) return;
    CBuffer pic;
    WrapPicture(&pic, block, int(owner->dwW), int(owner->dwH));
    BlendByMode(dest, at_x, at_y, int(owner->dwW), int(owner->dwH), pic, 0, 0, rec->cDrawMode, alpha);
  };
  // The wrap rule of StepAnimation applied to a group's own position, so groups run independently
  // of each other.
  auto advance = [&](CImageGroup* g, int n) {
    int count = GetAnimRecordCount(rec, n);
    int next = g->wPosition + 1;
    g->wPosition = WORD(count > 0 && next < count ? next : 0);
  };

  // Group 0: the base.
  if (CImageGroup* g0 = GetImageGroupRect(rec, 0)) {
    // Position 0 shows frame 0 without looking at the animation record; its values count from
    // position 1 on.
    const int frame = g0->wPosition ? AnimFrame(rec, 0, g0->wPosition) : 0;
    drawFrame(frame, x, y);
    advance(g0, 0);
  }

  // The lip-sync timing of the current voice, when there is one.
  const int32_t* pairs = Scene().GetVoiceLevelTable();
  // Read once, so that all mouths in this draw are judged at the same moment.
  const DWORD elapsed = Scene().GetVoiceElapsed();
  bool mouthShut = false;
  for (int n = 1; n < rec->wGroups; ++n) {
    CImageGroup* g = GetImageGroupRect(rec, n);
    if (!g) break;
    const int kind = GetAnimRecordKind(rec, n);
    int frame = g->wPosition ? AnimFrame(rec, n, g->wPosition) : 0;
    // Kind 2 groups are the mouths; they follow the voice while active and a timing table exists.
    if (kind == 2 && g->dwActive == 1 && pairs) {
      if (!mouthShut) {
        // Shut inside an interval and after the end of the last one.
        int64_t lastEnd = -1;
        bool inside = false;
        for (int i = 0; i < 16; ++i) {
          const int32_t from = pairs[2 * i], to = pairs[2 * i + 1];
          // A pair of -1 ends the table early; otherwise all 16 pairs are read.
          if (from == -1 && to == -1) break;
          // With intervals 100-300 and 500-700, the mouth is shut at 200 and at 800 but moves at
          // 50 and at 400. Both bounds are exclusive. The 64-bit casts keep the signed table
          // values and the unsigned time comparable.
          if (int64_t(from) < int64_t(elapsed) && int64_t(elapsed) < int64_t(to)) inside = true;
          lastEnd = to;
        }
        // An empty table leaves lastEnd at -1, so the mouth is shut at any time.
        mouthShut = inside || int64_t(elapsed) > lastEnd;
      }
      // Just the picture is forced; the position still advances below, so the mouth resumes
      // wherever its cycle has got to.
      if (mouthShut) frame = 0;
    }
    // Group offsets are relative to the base picture's corner.
    const int gx = x + int(g->dwX), gy = y + int(g->dwY);
    if (frame == 0) {
      // Frame 0 of a group: the part of the base picture under it.
      if (BYTE* crop = GetImageFrame(rec, 0, n - 1)) {
        CBuffer pic;
        WrapPicture(&pic, crop, int(g->dwW), int(g->dwH));
        BlendByMode(dest, gx, gy, int(g->dwW), int(g->dwH), pic, 0, 0, rec->cDrawMode, alpha);
      }
    } else {
      drawFrame(frame, gx, gy);
    }
    // Random blinking: on frame 0 a group waits 1..127 draws; the draw that
    // sets the wait does not step.
    if (kind == 1 && frame == 0) {
      // A wait of 3 counts down over the next three draws, and the third one steps. Groups seeded
      // with the same value get the same wait and so blink together. A later position whose value
      // is frame 0 waits again.
      if (g->wBlinkWait == 0) {
        plat::crt_srand(unsigned(g_seedSource() % 32767));
        g->wBlinkWait = WORD(plat::crt_rand() % 127 + 1);
      } else if (--g->wBlinkWait == 0) {
        advance(g, n);
      }
    } else {
      advance(g, n);
    }
  }
  rec->sX = savedX;
  rec->sY = savedY;
}

void DrawImageRecord(CImageRecord* rec, int x, int y, VirtualScreen* screen, int stripFrame,
                     int stripFramesLess1, int alpha, int composeFlag, int overlayArg) {
  if (!rec || !screen) return;
  VirtualScreen* previous = vsGetCurrentScreen();
  // Normal sprites meant for ComposeScreen are gathered in SceneScreen first, so that the whole
  // scene can be moved, or waved, in one go.
  VirtualScreen* target = (composeFlag && screen == ComposeScreen && rec->cKind == 0) ? SceneScreen : screen;
  // Restored on the last line; a return added in between would leave the wrong screen current.
  vsSetCurrentScreen(target);
  BYTE* pixels = vsGetBits(target);

  alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  // Replaces the caller's alpha after the clamp: a level of 50 gives 127.
  if (rec->cKind == 2) alpha = SystemSettings.FilterLevel * 255 / 100;
  const int frames = stripFramesLess1 > 0 ? stripFramesLess1 + 1 : 1;
  // A 40 x 120 strip with stripFramesLess1 3 has four frames of 30 rows; frame 2 starts at row 60,
  // which makes rowOffset 2400. That offset is in pixels, so 32-bit data multiplies it by 4 and
  // indexed data does not.
  const int fh = rec->sHeight / frames;
  const int k = stripFrame < 0 ? 0 : stripFrame >= frames ? frames - 1 : stripFrame;
  const int w = rec->sWidth;
  const size_t rowOffset = size_t(k) * fh * (w > 0 ? w : 0);

  // Sprite 0 is the background; it alone may clear the target before drawing.
  const bool background = rec == GetSpriteRecord(0);
  bool additive = false;
  if (background && (rec->cFormat == IMG_RGB || rec->cFormat == IMG_ANIM_BASE) && RecordFits(rec)) {
    // IMG_ANIM_BASE ignores strips and draws its full height, so the cover test uses that height.
    const int ph = rec->cFormat == IMG_RGB ? fh : rec->sHeight;
    const bool covers = x <= 0 && y <= 0 && x + w >= kScreenW && y + ph >= kScreenH;
    if (!covers) {
      vsClear(target, 0);
    } else if (rec->cDrawMode == 1) {
      // An additive background needs a zeroed target, or it would add onto the previous picture.
      vsClear(target, 0);
      additive = true;
    } else if (rec->cFormat == IMG_RGB && alpha != 255) {
      // A translucent background is likewise blended over a cleared screen, not over what was
      // drawn before.
      vsClear(target, 0);
    }
  }

  // fh is 0 when the strip claims more frames than the picture has rows. A record that cannot be
  // drawn still goes on to the compose step below.
  if (RecordFits(rec) && fh > 0) {
    switch (rec->cFormat) {
      case IMG_PALETTE_ALPHA:
        BlitSpriteClipped(rec, 0, k * fh, w, fh, x, y, pixels, alpha);
        break;
      case IMG_INDEXED:
        vsDrawIndexedImage(target, rec->pPalette, rec->pPixels + rowOffset, x, y, w, fh);
        break;
      case IMG_RGB:
        vsDrawImage(target, rec->pPixels + rowOffset * 4, x, y, w, fh, additive ? 1 : 0, alpha);
        break;
      case IMG_RGBA:
        DrawRgbaRecord(rec, 0, k * fh, w, fh, x, y, pixels, alpha);
        break;
      case IMG_ANIM_BASE:
        DrawAnimSprite(rec, target, x, y, alpha);
        break;
      case IMG_ANIM_PARTS:
        DrawCompositeSprite(rec, target, x, y, alpha);
        break;
      case IMG_ANIM_FRAMES:
        DrawFrameSprite(rec, target, x, y, alpha);
        break;
      default:
        break;
    }
  }

  // After the top-most normal sprite the scene goes under the overlays.
  if (screen == ComposeScreen && rec->cKind == 0 && rec->szName[0]) {
    // Tests screen, not target, because target may already have been switched to SceneScreen.
    const int top = TopNormalSprite();
    if (top >= 0 && SpriteTable[top] == rec) {
      if (Scene().GetRasterState() == 0) {
        BYTE* scene = vsGetBits(SceneScreen);
        BYTE* compose = vsGetBits(ComposeScreen);
        // Overwrites all of ComposeScreen, so the overlays have to be drawn after it.
        if (scene && compose) std::memcpy(compose, scene, size_t(kScreenW) * kScreenH * 4);
        DrawOverlayEffects(ComposeScreen, overlayArg);
      } else {
        DrawRasterWave(ComposeScreen, overlayArg);
      }
    }
  }
  vsSetCurrentScreen(previous);
}

void DrawImageRecordDimmed(CImageRecord* rec, int x, int y, int stripFrame, int stripFramesLess1,
                           int destLayer, int sourceLayer) {
  if (!rec) return;
  BYTE* dest = LayerBits(destLayer);
  BYTE* src = LayerBits(sourceLayer);
  const int frames = stripFramesLess1 > 0 ? stripFramesLess1 + 1 : 1;
  const int fh = rec->sHeight / frames;
  // Right and bottom are inclusive, as CopyLayerRect expects: 100 pixels from x 10 end at 109.
  RECT r = {x, y, x + rec->sWidth - 1, y + fh - 1};
  CopyLayerRect(nullptr, dest, src, &r);
  if (PendingState == PND_BACKLOG) {
    if (CMsgWindowRecord* log = Scene().GetBacklogWindow()) {
      // The darker the window colour, the more is taken away: bRed 55 at 50 percent passes -100,
      // while 255 passes 0.
      const int p = log->cPercent;
      RECT dim = r;
      if (dest && src)
        AddColorRect(dest, src, &dim, -((255 - log->bRed) * p / 100), -((255 - log->bGreen) * p / 100),
                     -((255 - log->bBlue) * p / 100));
      const CImageRecord& frame = log->frame;
      if (dest && frame.szName[0] && frame.cFormat == IMG_RGBA && RecordFits(&frame)) {
        CBuffer d, f;
        WrapScreen(&d, dest);
        WrapPicture(&f, frame.pPixels, frame.sWidth, frame.sHeight);
        // Finds the window frame's place on screen, then draws just the piece behind the record:
        // with x 300 and fx 250 the source starts at column 50.
        const int fx = log->sX + frame.sX, fy = log->sY + frame.sY;
        d.AlphaBlt(x, y, rec->sWidth, fh, f, x - fx, y - fy);
      }
    }
  }
  // The record lands on the destination itself, whatever its kind.
  DrawImageRecord(rec, x, y, LayerScreen(destLayer), stripFrame, stripFramesLess1, 255, 0, 1);
}

void DrawImageRecordOnDisplay(CImageRecord* rec, int x, int y, int stripFrame, int stripFramesLess1) {
  // Takes the background from ComposeScreen each time, so repeated draws do not pile up on
  // DisplayScreen.
  DrawImageRecordDimmed(rec, x, y, stripFrame, stripFramesLess1, 3, 1);
}

void DrawOverlayEffects(VirtualScreen* screen, int step) {
  BYTE* pixels = vsGetBits(screen);
  if (!pixels || !Scene().IsOverlayEffectActive()) return;
  CBuffer b;
  WrapScreen(&b, pixels);
  Scene().DrawOverlays(&b, step);
}

// The screen argument is ignored; the scene object does the whole effect.
void DrawRasterWave(VirtualScreen*, int arg) { Scene().RunRasterWave(arg); }

void CopyLayerRect(const CMsgWindowRecord*, BYTE* destination, const BYTE* source, const RECT* rect) {
  if (!destination || !source || !rect) return;
  int x0 = rect->left < 0 ? 0 : rect->left, y0 = rect->top < 0 ? 0 : rect->top;
  int x1 = rect->right > kScreenW - 1 ? kScreenW - 1 : rect->right;
  int y1 = rect->bottom > kScreenH - 1 ? kScreenH - 1 : rect->bottom;
  // Drops rectangles wholly outside the screen, and a copy onto itself, which memcpy does not
  // allow.
  if (x1 < x0 || y1 < y0 || destination == source) return;
  for (int y = y0; y <= y1; ++y) {
    const size_t at = (size_t(y) * kScreenW + x0) * 4;
    // The + 1 counts the inclusive right edge: 0 to 799 copies 800 pixels.
    std::memcpy(destination + at, source + at, size_t(x1 - x0 + 1) * 4);
  }
}

void CopyScreenRect(const CMsgWindowRecord* window, BYTE* destination, const BYTE* source, const RECT* rect,
                    int, int, int, const RECT* overrideRect) {
  CopyLayerRect(window, destination, source, overrideRect ? overrideRect : rect);
}

int HasVisibleSprite(int n) {
  if (!SpriteTable) return 0;
  auto animated = [](const CImageRecord* r, int want) {
    if (!r || !r->szName[0]) return false;
    const int f = r->cFormat;
    // A want of 0 stands for any of the three animated formats.
    if (want == 0) return f == IMG_ANIM_BASE || f == IMG_ANIM_PARTS || f == IMG_ANIM_FRAMES;
    return f == want;
  };
  if (n >= 0) return animated(GetSpriteRecord(n), 0) ? 1 : 0;
  // Codes below -4 map to -99 and answer 0 without a scan.
  const int want = n == -1   ? 0
                   : n == -2 ? IMG_ANIM_PARTS
                   : n == -3 ? IMG_ANIM_BASE
                   : n == -4 ? IMG_ANIM_FRAMES
                             : -99;
  if (want == -99) return 0;
  for (int i = 0; !IsTableEnd(SpriteTable[i]); ++i)
    if (animated(SpriteTable[i], want)) return 1;
  return 0;
}

}  // namespace zel
