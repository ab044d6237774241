// Fonts and glyphs, shaped as the Windows font calls the engine makes:
// a font is created from a LOGFONT, measured (text metrics, ABC widths,
// glyph-outline sizes) and drawn monochrome into a caller's pixels, as TextOut
// in transparent mode does. Faces are found by their Windows names through our
// own fontconfig alias rules (the Windows Japanese faces map to the IPA fonts),
// with any Japanese font as the fallback; glyphs come from FreeType.
//
// Texts and face names are CP932 (Shift-JIS); character codes of double-byte
// characters are lead byte * 256 + trail byte, as GDI takes them.
// The output depends only on the font file: outlines are rendered unhinted.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/wintypes.h"

namespace plat {

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  LONG lfHeight;  // > 0: cell height in pixels; < 0: em height; 0: default
  LONG lfWidth;   // 0: natural width
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;  // FW_NORMAL, FW_BOLD
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];  // CP932
};
using LOGFONT = LOGFONTA;

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;  // TMPF_FIXED_PITCH set means *variable* pitch, as in GDI
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

struct ABC {
  int abcA;   // left bearing
  UINT abcB;  // black-box width
  int abcC;   // right bearing
};

struct FIXED {
  WORD fract;
  short value;
};
struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  short gmCellIncX;
  short gmCellIncY;
};

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr UINT GGO_GRAY2_BITMAP = 4;
constexpr UINT GGO_GRAY4_BITMAP = 5;
constexpr UINT GGO_GRAY8_BITMAP = 6;
constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;

// Creates a font; null when no face at all can be loaded. Safe on any thread.
// A font is a GDI object (OBJ_FONT): it can be selected into a device context
// and is freed by DeleteObject or DeleteFont.
HFONT CreateFontIndirectA(const LOGFONTA* lf);
BOOL DeleteFont(HFONT font);
// True for a font made by CreateFontIndirectA (the object header and tag match).
bool IsFontObject(HGDIOBJ object);

// The metrics GetTextMetrics gives for the font.
BOOL GetFontTextMetricsA(HFONT font, TEXTMETRICA* tm);

// GetCharABCWidths for the codes first..last (CP932 codes). A character the
// face lacks gets the widths of an empty glyph of half or full width.
BOOL GetFontCharABCWidthsA(HFONT font, UINT first, UINT last, ABC* abc);

// GetGlyphOutline for one CP932 code: GGO_METRICS, GGO_BITMAP (1 bit, rows of
// whole 32-bit words) and the grey formats (a byte a pixel, levels 0..4, 0..16,
// 0..64, rows of whole 32-bit words). With no buffer it answers the size.
// The matrix is taken as the identity. GDI_ERROR on failure.
DWORD GetFontGlyphOutlineA(HFONT font, UINT code, UINT format, GLYPHMETRICS* gm, DWORD bufferSize,
                           LPVOID buffer, const MAT2* matrix);

// The width and height of a text (GetTextExtentPoint32).
BOOL GetFontTextExtentA(HFONT font, LPCSTR text, int length, SIZE* size);

// Pixels that text is drawn into. Rows are `pitch` bytes apart in stored order;
// with bottomUp the first stored row is the picture's bottom row (a DIB with a
// positive height). One byte a pixel takes the colour's red byte; three bytes
// are blue, green, red; four are blue, green, red and a fourth byte set to 0.
struct GlyphTarget {
  BYTE* bits;
  int width;
  int height;
  int pitch;
  int bytesPerPixel;
  bool bottomUp;
};

// TextOut in transparent mode: the text's cell has its top-left at (x, y), the
// baseline at y + ascent; every pixel the glyphs cover is set to the colour,
// others are left alone; clipped to the target. Monochrome: no smoothing.
BOOL FontTextOutA(HFONT font, const GlyphTarget& target, int x, int y, LPCSTR text, int length,
                  COLORREF colour);

// The text calls on a device context: the font selected into it, its text
// colour, background colour and mode; TextOutA draws into the DIB section (24
// or 32 bits) selected into a memory DC. They fail when the DC has no font or
// TextOutA finds no such picture.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm);
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* abc);
DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, GLYPHMETRICS* gm, DWORD bufferSize, LPVOID buffer,
                       const MAT2* matrix);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);

// The file the font's face was loaded from (UTF-8), for diagnostics and tests.
std::string GetFontFilePath(HFONT font);

// EnumFontFamiliesEx: one call of proc per face, with its LOGFONT (face name,
// charset SHIFTJIS_CHARSET, pitch FIXED_PITCH or VARIABLE_PITCH) and metrics at
// a nominal height; the font type is TRUETYPE_FONTTYPE. Only Japanese faces are
// listed, with the names the program knows them by: the Windows names our alias
// rules resolve to an installed face, then the installed faces' own names
// (their Japanese names where they have one). A face name must fit LF_FACESIZE
// in CP932. The filter's charset and face name are honoured (an empty name
// lists every face). Returns the last answer of proc (enumeration stops at 0).
using FONTENUMPROCA = int (*)(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD fontType, LPARAM lParam);
int EnumFontFamiliesExA(HDC dc, const LOGFONTA* filter, FONTENUMPROCA proc, LPARAM lParam, DWORD flags);

// The same list as plain CP932 names; fixedPitchOnly keeps the fixed-pitch faces.
std::vector<std::string> ListJapaneseFaceNames(bool fixedPitchOnly);

}  // namespace plat
