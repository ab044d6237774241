/*
 * Turns message text into glyphs on DisplayScreen, using the text cursor kept in the window
 * record. LayoutWindowText walks a string and passes its characters to LayOutCharacter, which
 * draws, advances the cursor and lets NeedsLineBreak decide on a new line. RedrawWindowText builds
 * a whole page from these parts: background first, then the name, the body and a pending choice
 * list. Since each call goes on from the cursor the last one left, the cursor must be set before a
 * fresh page is laid out.
 */
#include "scene/MessageWindow.h"

#include <cstdio>
#include <cstring>

#include "app/CDirtyRect.h"
#include "game/ZelServices.h"
#include "graphics/ImageDraw.h"
#include "graphics/SpriteLayer.h"
#include "graphics/VirtualScreen.h"
#include "savedata/ReadMarks.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/LineBreak.h"
#include "scene/MessageText.h"
#include "scene/SceneLinks.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {

int CharPitch(const CMsgWindowRecord* w) { return SystemSettings.TextFontSize + w->cPitchX; }
int LineHeight(const CMsgWindowRecord* w) { return SystemSettings.FontSize + w->cPitchY; }

int IsCurrentLineRead() {
  // The cached mark belongs to the position it was made for; after a load or a
  // change of script it may be missing or another position's.
  char key[READ_MARK_KEY_MAX + 1];
  // The widths limit the key to 15 + 31 + 31 characters and two commas, 79 in all. A mark is found
  // only when its name was cut the same way.
  std::snprintf(key, sizeof key, "%.15s,%.31s,%.31s", RootScriptFrame.m_szFileName, CurrentSection,
                CurrentLocalLabel);
  CScriptNode* mark = RootScriptFrame.m_pReadMark;
  if (!mark || std::strcmp(mark->m_szName, key) != 0) mark = FindNode(key, &ReadMarkList);
  return mark && RootScriptFrame.m_nLine < NodeInt(mark);
}

COLORREF CurrentGlyphColor() {
  if (Scene().GetReadColorOption() && PendingState != PND_BACKLOG && PendingState != PND_SLCT &&
      IsCurrentLineRead())
    return ReadTextColor;
  return TextColor;
}

void DrawGlyphAt(int x, int y, const char* text, int how) {
  const int len = GlyphUnitLength(text);
  if (!len) return;
  const int offset = ShadowOffset();
  // The shadow has to come before the character, which then covers it where the two overlap. An
  // offset of 0 means no shadow, even when how is 2.
  if (how != 1 && offset != 0) {
    vsSetTextColor(DisplayScreen, ShadowColor());
    vsTextOut(DisplayScreen, text, len, x + offset, y + offset, SystemSettings.AntiAlias);
  }
  if (how != 2) {
    vsSetTextColor(DisplayScreen, CurrentGlyphColor());
    vsTextOut(DisplayScreen, text, len, x, y, SystemSettings.AntiAlias);
  }
}

void DrawGlyph(CMsgWindowRecord* w, const char* text) {
  DrawGlyphAt(w->sX + w->sCursorX, w->sY + w->sCursorY, text, 0);
}

void WindowNewLine(CMsgWindowRecord* w) {
  w->sCursorX = w->sOriginX;
  w->cColumn = 0;
  w->sCursorY = static_cast<SHORT>(w->sCursorY + LineHeight(w));
  w->cLine = static_cast<signed char>(w->cLine + 1);
  if (w->cLine >= w->cLines) {
    w->sCursorY = w->sOriginY;
    w->cLine = 0;
  }
}

void SetWindowCursor(CMsgWindowRecord* w, int x, int y, int column, int line) {
  w->sCursorX = static_cast<SHORT>(x);
  w->sCursorY = static_cast<SHORT>(y);
  w->cColumn = static_cast<signed char>(column);
  w->cLine = static_cast<signed char>(line);
}

void ResetWindowCursor(CMsgWindowRecord* w) { SetWindowCursor(w, w->sOriginX, w->sOriginY, 0, 0); }

namespace {

// Draws the character unit at p and moves the cursor on; the line-break rule
// looks at what follows. Returns the bytes passed.
int LayOutCharacter(CMsgWindowRecord* w, const char* p) {
  const int len = GlyphUnitLength(p);
  DrawGlyph(w, p);
  w->sCursorX = static_cast<SHORT>(w->sCursorX + CharPitch(w));
  w->cColumn = static_cast<signed char>(w->cColumn + 1);
  // The column must be advanced before this test, because NeedsLineBreak expects the count that
  // includes the character just drawn.
  if (NeedsLineBreak(w->cColumn, w->cColumns, p + len)) WindowNewLine(w);
  return len;
}

bool IsEscapeByte(char c) { return c == '\\' || c == '@'; }

// The voice name after \c: at most 16 single bytes, up to a lead byte, CR LF,
// an escape, the end or a '['.
const char* SkipVoiceName(const char* p) {
  for (int n = 0; n < 16 && *p; ++n, ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (IsSjisLeadByte(c) || IsEscapeByte(*p) || *p == '[' || (p[0] == '\r' && p[1] == '\n')) break;
  }
  return p;
}

}  // namespace

void LayoutWindowText(CMsgWindowRecord* w, const char* text) {
  const char* p = text;
  while (*p) {
    if (IsEscapeByte(*p)) {
      const char e = p[1];
      // The escape byte and its digit are drawn as one two-byte unit and take up one column.
      if (e >= '0' && e <= '9') {
        p += LayOutCharacter(w, p);
      } else if (e == 'c' || e == 'C') {
        p = SkipVoiceName(p + 2);
      } else if (e == 'f' || e == 'F' || e == 'i' || e == 'I' || e == 'p' || e == 'P') {
        p += 2;
      } else if (e == 'n' || e == 'N') {
        WindowNewLine(w);
        p += 2;
      } else {
        // Only the escape byte is dropped; the byte after it is then read as ordinary text. A lone
        // escape at the end leads straight to the terminator.
        ++p;
      }
      continue;
    }
    p += LayOutCharacter(w, p);
  }
}

void PrintWindowString(CMsgWindowRecord* w, const char* text, CDirtyRect* dirty, int fromTop,
                       int intoNameBox) {
  w->cColumn = 0;
  w->cLine = 0;
  w->sCursorX = w->sOriginX;
  if (fromTop) w->sCursorY = w->sOriginY;
  if (w->cVisible == 0) {
    w->cVisible = 1;
    DrawMsgWindow(w, 1, 1);
  }
  if (intoNameBox) {
    const int bw = GetNameWndWidth(), bh = GetNameWndHeight();
    const int pitch = CharPitch(w);
    // The name is counted in two-byte characters: six bytes make 3, and with a pitch of 24 and a
    // box 200 wide the text starts 100 - 36 = 64 pixels into the box.
    const int chars = int(std::strlen(text) / 2);
    int x = w->sX + 21 + bw / 2 - (chars * pitch) / 2;
    const int y = w->sY + bh / 2 - (ShadowOffset() + SystemSettings.FontSize) / 2 + 3;
    for (const char* p = text; *p; p += GlyphUnitLength(p)) {
      DrawGlyphAt(x, y, p, 0);
      x += pitch;
    }
    // A name in the box uses no text row, so the cursor goes one line above its row; the line step
    // that follows a name then brings it back. RedrawWindowText relies on this.
    w->sCursorY = static_cast<SHORT>(w->sCursorY - LineHeight(w));
    w->cLine = static_cast<signed char>(w->cLine - 1);
    if (dirty)
      dirty->Add(w->sX + 21, w->sY, w->sX + 21, w->sY, bw, bh);
    else
      PresentRect(w->sX + 21, w->sY, w->sX + 21, w->sY, bw, bh, nullptr);
    return;
  }
  LayoutWindowText(w, "【");
  for (const char* p = text; *p;) {
    const int len = GlyphUnitLength(p);
    DrawGlyph(w, p);
    w->sCursorX = static_cast<SHORT>(w->sCursorX + CharPitch(w));
    w->cColumn = static_cast<signed char>(w->cColumn + 1);
    // Names wrap on the plain column count, without the hanging rules that LayOutCharacter
    // applies.
    if (w->cColumn >= w->cColumns) WindowNewLine(w);
    p += len;
  }
  LayoutWindowText(w, "】");
  const int rx = w->sX + w->sOriginX, ry = w->sY + w->sOriginY;
  const int rw = w->cColumns * CharPitch(w), rh = SystemSettings.FontSize + w->cPitchX;
  if (dirty)
    dirty->Add(rx, ry, rx, ry, rw, rh);
  else
    PresentRect(rx, ry, rx, ry, rw, rh, nullptr);
}

void RedrawWindowText(int layer, int present, const char* text) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return;
  ResetWindowCursor(w);
  DrawMsgWindow(w, layer, present);
  if (!text) text = MessageTextBuffer ? MessageTextBuffer : "";
  if (text[0] == '[') {
    char name[kNamePlateSize];
    size_t n = 0;
    const char* p = text + 1;
    // Whole characters up to the closing bracket; what does not fit is left out.
    while (*p && *p != ']') {
      const size_t len = size_t(SjisCharLen(p));
      // The strict comparison leaves a byte for the terminator, so at most 31 bytes are kept. The
      // walk continues past characters that don't fit, because p must still reach the closing
      // bracket.
      if (n + len < sizeof name) {
        std::memcpy(name + n, p, len);
        n += len;
      }
      p += len;
    }
    name[n] = 0;
    PrintWindowString(w, name, nullptr, 1, HasFramePicture(w) ? 1 : 0);
    w->cColumn = 0;
    w->cLine = 0;
    w->sCursorX = w->sOriginX;
    // After a boxed name this lands on the first text row; after a 【name】 that fitted on one row
    // it lands on the second. Line counting starts at 0 with the body in both cases.
    w->sCursorY = static_cast<SHORT>(w->sCursorY + LineHeight(w));
    // Without a closing bracket p stands at the terminator: the whole text was taken as the name
    // and the body is empty.
    LayoutWindowText(w, *p == ']' ? p + 1 : p);
  } else {
    LayoutWindowText(w, text);
  }
  // NeedsLineBreak gives no break on a full line when no text follows, so the break is made up
  // here and whatever comes next starts on a new row.
  if (w->cColumn >= w->cColumns) WindowNewLine(w);
  if (PendingState == PND_SLCT || SavedPendingState == PND_SLCT)
    Scene().DrawChoiceList(layer, present, LayerBits(layer), w);
  if (present) PresentRect(w->sX, w->sY, w->sX, w->sY, w->sWidth, w->sHeight, nullptr);
}

void RestoreWindowBackground(BYTE* destination, const RECT* rect, POINT point) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w || !destination || !rect || !HasFramePicture(w)) return;
  const CImageRecord& frame = w->frame;
  int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
  int x = point.x, y = point.y;
  if (left < 0) {
    // The target moves by the amount cut off, so the remaining pixels keep their place: left -5
    // with x 100 becomes left 0 with x 105. Cutting the right or bottom edge needs no such shift.
    x -= left;
    left = 0;
  }
  if (top < 0) {
    y -= top;
    top = 0;
  }
  if (right > frame.sWidth) right = frame.sWidth;
  if (bottom > frame.sHeight) bottom = frame.sHeight;
  if (right <= left || bottom <= top) return;
  BlitSpriteClipped(&frame, left, top, right - left, bottom - top, x, y, destination, 255);
}

}  // namespace zel
