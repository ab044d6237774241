// The anti-aliased glyph renderer: a character is drawn at four times the
// wanted size into a 256 x 256 work picture, with a grey copy two pixels to the
// left and one two pixels up under the white character; each 4 x 4 block of
// that drawing becomes one 8-bit coverage value. Coverage blocks are cached;
// strings are drawn by blending the text colour into 800-pixel-wide 32-bit
// pictures by coverage. '@' followed by a byte draws a custom glyph from the
// bitmap resources "FONT00" and "FONT01".
#pragma once

#include "app/common.h"
#include "platform/glyph.h"

namespace zel {

// One cached coverage block.
struct GlyphCacheRecord {
  DWORD code;       // lead byte * 256 + second byte, or the byte of a one-byte character
  DWORD pointSize;  // the point size it was drawn at
  BYTE* block;      // W8 x H8 coverage bytes, rows top-down
  DWORD size;       // bytes of the block
  char faceName[LF_FACESIZE];
  GlyphCacheRecord* next;
};

// Where the four-times drawings and the character widths come from: the
// platform's fonts, or a test's known shapes.
class IGlyphRasterizer {
 public:
  virtual ~IGlyphRasterizer() = default;
  // Makes the four-times font current (CreateFontIndirect and selecting it).
  virtual bool SelectFont(const LOGFONTA& font4x) = 0;
  // TextOut of a one- or two-byte text in the current font onto the work
  // picture, transparent: the colour where the character has ink.
  virtual void TextOut(const GlyphTarget& work, int x, int y, const char* text, int length,
                       COLORREF colour) = 0;
  // GetCharABCWidths of one code on the caller's DC, whose font is `font`
  // (the LOGFONT as handed to SetFont) at its wanted size.
  virtual bool GetCharABCWidths(HDC dc, const LOGFONTA& font, UINT code, ABC* abc) = 0;
};

class CAntiFont {
 public:
  static constexpr int kWorkSize = 256;                               // work picture, pixels a side
  static constexpr int kWorkPitch = kWorkSize * 3;                    // 24-bit rows
  static constexpr DWORD kWorkBytes = DWORD(kWorkPitch) * kWorkSize;  // 0x30000
  static constexpr DWORD kCacheLimit = 0x100000;
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;

  CAntiFont();
  ~CAntiFont();
  CAntiFont(const CAntiFont&) = delete;
  CAntiFont& operator=(const CAntiFont&) = delete;

  // Makes the work picture and the cache; 1 (0 only when memory is short).
  int Init(HWND window, HDC dc);
  // Takes the font of the caller's DC (selected there at its wanted size).
  // A height above 64 is limited to 64 with a message, and the caller's
  // LOGFONT is changed to match; a height of 0 or less is refused.
  void SetFont(LOGFONTA* logfont, HDC dc);
  int GetPointSize() const { return m_nPointSize; }
  // The current LOGFONT, its height four times the wanted one.
  const LOGFONTA* GetLogFont() const { return &m_LogFont; }
  int GetCellWidth() const { return m_nCellWidth; }

  // The cached coverage block of a character (rendered on a miss); returns
  // its size in bytes, 0 when there is none. info is zero-filled.
  DWORD GetGlyph(DWORD code, const char* text, GLYPHMETRICS* info, BYTE** block);
  // Draws one character into a block of `size` bytes; returns size.
  DWORD RenderGlyph(DWORD code, const char* text, GLYPHMETRICS* info, DWORD size, BYTE* block);

  // Draws `length` bytes of text onto a 32-bit picture 800 pixels wide (rows
  // of 3200 bytes, 600 rows) with its top-left at (x, y).
  void DrawString(BYTE* destination, COLORREF colour, int x, int y, const char* text, int length);
  // The screen form: every character two bytes, the pen advancing by the
  // block width (vsTextOutAntiAlias draws through it).
  void DrawTwoByteString(BYTE* destination, COLORREF colour, int x, int y, const char* text, int length);

  static bool IsLeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE); }
  static bool IsCustomGlyphMark(BYTE b) { return b == '@'; }
  void ClearCache();

  // Block geometry of the current font.
  int GetBlockWidth() const { return (m_nCellWidth + 7) & ~7; }
  int GetBlockHeight() const { return (m_nPointSize + 7) & ~7; }

  // Seams: the glyph source (null: the platform's fonts through the work
  // picture's device context) and the lookup of
  // the custom glyph pictures (null: the embedded resources).
  void SetRasterizer(IGlyphRasterizer* rasterizer);
  using ResourceLookup = const BYTE* (*)(const char* name, DWORD* size);
  void SetResourceLookup(ResourceLookup lookup);
  // The work picture as the last character left it: 24-bit, 256 x 256,
  // rows stored bottom-up.
  const BYTE* GetWorkBits() const { return m_pWorkBits; }
  // Records in the cache, in list order (for checks of the cache rule).
  const GlyphCacheRecord* GetFirstRecord() const { return m_pCache ? m_pCache->next : nullptr; }

 private:
  void DrawText(BYTE* destination, COLORREF colour, int x, int y, const char* text, int length, bool twoByte);
  void BlendGlyph(BYTE* destination, COLORREF colour, int x, int y, const BYTE* block, bool twoPixel) const;
  void DrawOutlinedText(const char* text, int length);
  void DrawCustomGlyph(BYTE second);
  void Reduce(BYTE* block, DWORD size) const;
  bool MeasureWidths(HDC dc, const LOGFONTA& font, UINT code, ABC* abc);
  bool SameFont(const LOGFONTA& lf) const;
  void FreeRecords();

  HWND m_hWnd = nullptr;
  HDC m_hDC = nullptr;
  HWND m_hMsgOwner = nullptr;   // owner of the size message
  HBITMAP m_hBitmap = nullptr;  // the work DIB section
  HGDIOBJ m_hOldBitmap = nullptr;
  HDC m_hMemDC = nullptr;
  BYTE* m_pWorkBits = nullptr;
  HFONT m_hFont = nullptr;  // four times the wanted height
  HGDIOBJ m_hOldFont = nullptr;
  LOGFONTA m_LogFont{};  // height four times the wanted one
  int m_nPointSize = 0;
  int m_nCellWidth = 0;
  int m_bInit = 0;
  GlyphCacheRecord* m_pCache = nullptr;  // sentinel; next heads the list

  bool m_bHasFont = false;
  HFONT m_hMeasureFont = nullptr;  // the wanted size, for a DC that holds no font
  LOGFONTA m_MeasureFont{};
  IGlyphRasterizer* m_pRasterizer = nullptr;
  ResourceLookup m_pResourceLookup = nullptr;
};

// The one renderer of the process.
CAntiFont* GetAntiFont();
// The cell width of the one renderer.
int vsGetFontCellWidth();

// ASCII letters fold, the second byte of a double-byte character never does.
bool FaceNamesEqualIgnoringCase(const char* a, const char* b);

}  // namespace zel
