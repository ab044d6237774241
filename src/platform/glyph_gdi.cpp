// The GDI text calls: the font selected into a device context, drawn into the
// DIB section selected there with the DC's colours and background mode.
#include <algorithm>
#include <cstring>

#include "platform/glyph.h"

namespace plat {
namespace {

HFONT FontOf(HDC dc) {
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  return IsFontObject(font) ? static_cast<HFONT>(font) : nullptr;
}

// The pixels of the DIB section selected into a memory DC.
bool TargetOf(HDC dc, GlyphTarget* target) {
  DIBSECTION ds{};
  if (GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof ds, &ds) != int(sizeof ds)) return false;
  if ((ds.dsBm.bmBitsPixel != 24 && ds.dsBm.bmBitsPixel != 32) || !ds.dsBm.bmBits) return false;
  target->bits = static_cast<BYTE*>(ds.dsBm.bmBits);
  target->width = ds.dsBm.bmWidth;
  target->height = ds.dsBm.bmHeight;
  target->pitch = ds.dsBm.bmWidthBytes;
  target->bytesPerPixel = ds.dsBm.bmBitsPixel / 8;
  target->bottomUp = ds.dsBmih.biHeight > 0;
  return true;
}

// The opaque background: the text's cell filled with the background colour.
void FillCell(const GlyphTarget& t, int x, int y, int w, int h, COLORREF colour) {
  const BYTE px[4] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
  for (int row = std::max(0, y); row < t.height && row < int64_t(y) + h; ++row) {
    int stored = t.bottomUp ? t.height - 1 - row : row;
    BYTE* line = t.bits + ptrdiff_t(stored) * t.pitch;
    for (int col = std::max(0, x); col < t.width && col < int64_t(x) + w; ++col)
      std::memcpy(line + ptrdiff_t(col) * t.bytesPerPixel, px, size_t(t.bytesPerPixel));
  }
}

}  // namespace

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  HFONT font = FontOf(dc);
  GlyphTarget target{};
  if (!font || !TargetOf(dc, &target)) return FALSE;
  if (GetBkMode(dc) == OPAQUE) {
    SIZE extent{};
    if (GetFontTextExtentA(font, text, length, &extent))
      FillCell(target, x, y, extent.cx, extent.cy, GetBkColor(dc));
  }
  return FontTextOutA(font, target, x, y, text, length, GetTextColor(dc));
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm) {
  HFONT font = FontOf(dc);
  return font ? GetFontTextMetricsA(font, tm) : FALSE;
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* abc) {
  HFONT font = FontOf(dc);
  return font ? GetFontCharABCWidthsA(font, first, last, abc) : FALSE;
}

DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, GLYPHMETRICS* gm, DWORD bufferSize, LPVOID buffer,
                       const MAT2* matrix) {
  HFONT font = FontOf(dc);
  return font ? GetFontGlyphOutlineA(font, code, format, gm, bufferSize, buffer, matrix) : GDI_ERROR;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  HFONT font = FontOf(dc);
  return font ? GetFontTextExtentA(font, text, length, size) : FALSE;
}

}  // namespace plat
