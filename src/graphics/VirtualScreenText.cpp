// Screen fonts and text of the vs library.
#include <cstring>

#include "graphics/AntiFont.h"
#include "graphics/VirtualScreen.h"

namespace zel {

namespace {

// Copies a CP932 face name into the LOGFONT field, never ending it inside a
// double-byte character.
void CopyFaceName(char* out, const char* face) {
  size_t n = 0;
  if (face) {
    while (face[n] && n < LF_FACESIZE - 1) {
      const bool lead = CAntiFont::IsLeadByte(BYTE(face[n]));
      if (lead && (n + 1 >= LF_FACESIZE - 1 || !face[n + 1])) break;
      n += lead ? 2 : 1;
    }
    std::memcpy(out, face, n);
  }
  std::memset(out + n, 0, LF_FACESIZE - n);
}

}  // namespace

void vsCreateFont(VirtualScreen* screen, const char* face, int height) {
  if (!screen || !screen->dc) return;
  if (screen->font) vsDeleteFont(screen);
  LOGFONTA& lf = screen->logFont;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = height;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  CopyFaceName(lf.lfFaceName, face);
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) return;
  screen->font = font;
  HGDIOBJ previous = SelectObject(screen->dc, font);
  if (screen->retiredFont) {
    if (previous == screen->retiredFont) previous = nullptr;  // what the DC held before it
    DeleteObject(screen->retiredFont);
    screen->retiredFont = nullptr;
  }
  screen->oldFont = previous;
  SetBkMode(screen->dc, TRANSPARENT);
  GetTextMetricsA(screen->dc, &screen->textMetric);
  GetAntiFont()->SetFont(&screen->logFont, screen->dc);
  std::memset(&screen->matrix, 0, sizeof screen->matrix);
  screen->matrix.eM11.value = 1;
  screen->matrix.eM22.value = 1;
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineA(screen->dc, 0x81A1, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &screen->matrix);
  screen->glyphBufferSize = size == GDI_ERROR ? 0 : size * 10;
}

void vsDeleteFont(VirtualScreen* screen) {
  if (!screen || !screen->font) return;
  if (screen->dc && screen->oldFont) {
    SelectObject(screen->dc, screen->oldFont);
    DeleteObject(screen->font);
  } else {
    // A DC cannot be left without a font: it keeps this one until the next.
    screen->retiredFont = screen->font;
  }
  screen->font = nullptr;
  screen->oldFont = nullptr;
}

void vsSetTextColor(VirtualScreen* screen, COLORREF colour) {
  if (!screen) return;
  if (screen->dc) SetTextColor(screen->dc, colour);
  screen->textColour = colour;
}

void vsTextOut(VirtualScreen* screen, const char* text, int length, int x, int y, int antialias) {
  if (!screen || !text || length <= 0) return;
  if (antialias)
    vsTextOutAntiAlias(screen, x, y, text, length);
  else if (screen->dc && screen->font)  // a DC without its font holds nothing usable
    TextOutA(screen->dc, x, y, text, length);
}

void vsTextOutAntiAlias(VirtualScreen* screen, int x, int y, const char* text, int length) {
  // The renderer writes 800-pixel rows of 32 bits.
  if (!screen || !screen->bits || screen->header.biBitCount != 32 || screen->header.biWidth != 800 ||
      (screen->header.biHeight != -600 && screen->header.biHeight != 600))
    return;
  GetAntiFont()->DrawTwoByteString(screen->bits, screen->textColour, x, y, text, length);
}

}  // namespace zel
