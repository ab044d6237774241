// Text in the message windows: glyphs with their shadow and the read colour,
// laying out a stored text with the line-breaking rules, the speaker name in
// the name box or as 【name】, drawing a page again, and repairing the frame
// picture under a rectangle. Glyphs go straight onto DisplayScreen.
#pragma once

#include "app/common.h"

namespace zel {

class CDirtyRect;
struct CMsgWindowRecord;

// A character advances by TextFontSize + the window's extra character spacing;
// a line by FontSize + the window's extra line spacing.
int CharPitch(const CMsgWindowRecord* w);
int LineHeight(const CMsgWindowRecord* w);
// Bytes of the character unit at p: 2, or 1 when the second byte is the end.
inline int GlyphUnitLength(const char* p) { return p[0] ? (p[1] ? 2 : 1) : 0; }

// 1 when the current script line lies below the read mark of its position
// (text read before).
int IsCurrentLineRead();
// The colour text is drawn in now: ReadTextColor for read text while the read
// colour option is on (never for choices or the backlog), else TextColor.
COLORREF CurrentGlyphColor();

// The character at text at the window's text cursor, its shadow first.
void DrawGlyph(CMsgWindowRecord* w, const char* text);
// The same at (x, y): how 1 only the character, 2 only the shadow, else both.
void DrawGlyphAt(int x, int y, const char* text, int how);

// New line: cursor x to the origin, column 0, one line down; after the last
// line back to the top line.
void WindowNewLine(CMsgWindowRecord* w);
void SetWindowCursor(CMsgWindowRecord* w, int x, int y, int column, int line);
// Cursor to the origin, column and line 0.
void ResetWindowCursor(CMsgWindowRecord* w);

// Draws a stored text at the window's cursor with the line-breaking rules and
// no delay; the escapes are skipped (\n breaks the line).
void LayoutWindowText(CMsgWindowRecord* w, const char* text);
// Prints a speaker name: centred in the name box (intoNameBox 1) or as 【name】
// on the text row. The area is added to dirty, or presented when none is given.
void PrintWindowString(CMsgWindowRecord* w, const char* text, CDirtyRect* dirty, int fromTop,
                       int intoNameBox);
// Clears the current window and draws a page again (the given text, or
// MessageTextBuffer); layer is the source of the window background.
void RedrawWindowText(int layer, int present, const char* text);
// Draws the part of the current window's frame picture under rect (in the
// picture's coordinates) at point of an 800 x 600 picture.
void RestoreWindowBackground(BYTE* destination, const RECT* rect, POINT point);

}  // namespace zel
