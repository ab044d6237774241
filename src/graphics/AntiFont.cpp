/*
 * Draws text by rendering each character at four times its size into one shared work picture,
 * averaging that down to 8-bit coverage and blending a colour through it. Init must come first,
 * since it makes the work picture and the cache sentinel; SetFont then fixes the point size and
 * cell width from which block sizes follow. DrawText splits a string into characters, asks
 * GetGlyph for each block and passes it to BlendGlyph. On a cache miss GetGlyph calls RenderGlyph,
 * which clears the work picture, draws into it and lets Reduce produce the block.
 */
#include "graphics/AntiFont.h"

#include "app/AppBase.h"
#include "app/CFilePath.h"
#include "graphics/Buffer.h"
#include "platform/heap.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "resources/glyph_resources.h"

namespace zel {
namespace {

const char kSizeMessage[] =
    "設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。\nポイント数を強い策してくだ"
    "さい。";
const char kCaption[] = "CAntiFontクラス";

constexpr COLORREF kGreyCopy = 0x808080;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kMaxCellWidth = 1024;  // far beyond any face's full-width character
constexpr int kScreenPitch = CAntiFont::kScreenWidth * 4;

HANDLE Heap() { return plat::GetProcessHeap(); }

// The flag must be exactly 1; a null pointer or another value selects the one-pixel loop in
// BlendGlyph.
bool TwoPixelPath() {
  int* mmx = GetApp()->GetMmxFlagPtr();
  return mmx && *mmx == 1;
}

BYTE Sat8(int v) { return BYTE(v < 0 ? 0 : v > 255 ? 255 : v); }

// Eight 16-bit lanes: two pixels of the two-pixel path.
typedef short Lanes __attribute__((vector_size(16)));

uint32_t Read32(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A packed DIB of 8 bits whose header, colour table and pixels lie inside its
// size: what the custom glyph drawing can attach.
bool IsPlane8PackedDib(const BYTE* dib, DWORD size) {
  if (!dib || size < 40) return false;
  uint32_t headerSize = Read32(dib);
  int32_t width = int32_t(Read32(dib + 4));
  int32_t height = int32_t(Read32(dib + 8));
  uint16_t bits = uint16_t(dib[14] | dib[15] << 8);
  uint32_t used = Read32(dib + 32);
  if (headerSize < 40 || headerSize > size || bits != 8) return false;
  // INT32_MIN has no positive counterpart, so it must go before the negation below.
  if (height == INT32_MIN) return false;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
  // A colour count of 0 means the full 256 entries.
  uint32_t entries = used != 0 ? used : 256;
  if (entries > 256) return false;
  // The sum is done in 64 bits so that header fields cannot wrap it. A 256 x 256 picture with a
  // 40-byte header and a full table needs 40 + 1024 + 65536 = 66600 bytes.
  uint64_t offset = uint64_t(headerSize) + 4ull * entries;
  uint64_t pitch = (uint64_t(width) + 3) & ~3ull;
  return offset + pitch * uint64_t(height) <= size;
}

}  // namespace

bool FaceNamesEqualIgnoringCase(const char* a, const char* b) {
  // True while the next byte is the second half of a double-byte character; there a value in the
  // range a..z is part of the character and must not be folded.
  bool trail = false;
  for (int i = 0; i < LF_FACESIZE; ++i) {
    auto ca = BYTE(a[i]), cb = BYTE(b[i]);
    if (!trail) {
      if (ca >= 'a' && ca <= 'z') ca = BYTE(ca - 'a' + 'A');
      if (cb >= 'a' && cb <= 'z') cb = BYTE(cb - 'a' + 'A');
    }
    if (ca != cb) return false;
    if (ca == 0) return true;
    // Testing ca alone is enough, as both bytes are equal here. A byte that was itself a second
    // half cannot start a new pair.
    trail = !trail && plat::IsSjisLead(ca);
  }
  // All LF_FACESIZE bytes matched without a terminator, which counts as equal.
  return true;
}

CAntiFont::CAntiFont() = default;

CAntiFont::~CAntiFont() {
  FreeRecords();
  if (m_pCache) plat::HeapFree(Heap(), 0, m_pCache);
  if (m_hMemDC) {
    // The original objects go back into the DC first, because GDI does not delete a bitmap or font
    // properly while it is still selected.
    if (m_hOldFont) SelectObject(m_hMemDC, m_hOldFont);
    if (m_hOldBitmap) SelectObject(m_hMemDC, m_hOldBitmap);
    DeleteDC(m_hMemDC);
  }
  if (m_hBitmap) DeleteObject(m_hBitmap);
  if (m_hFont) DeleteObject(m_hFont);
  if (m_hMeasureFont) DeleteObject(m_hMeasureFont);
}

int CAntiFont::Init(HWND window, HDC dc) {
  if (m_bInit) return 1;
  m_hWnd = window;
  m_hDC = dc;
  m_hMsgOwner = window;
  BITMAPINFO info{};
  // The positive height makes the DIB bottom-up, which Reduce and DrawCustomGlyph rely on. A row
  // of 256 * 3 = 768 bytes is already a multiple of 4, so no padding breaks kWorkPitch.
  info.bmiHeader = BITMAPINFOHEADER{40, kWorkSize, kWorkSize, 1, 24, BI_RGB, kWorkBytes, 0, 0, 0, 0};
  void* bits = nullptr;
  m_hBitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  m_hMemDC = CreateCompatibleDC(dc);
  // Zero-filling gives the sentinel a null next, so the list starts empty.
  m_pCache = static_cast<GlyphCacheRecord*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, sizeof *m_pCache));
  if (!m_hBitmap || !bits || !m_hMemDC || !m_pCache) return 0;  // memory is short
  m_pWorkBits = static_cast<BYTE*>(bits);
  m_hOldBitmap = SelectObject(m_hMemDC, m_hBitmap);
  SetGraphicsMode(m_hMemDC, GM_COMPATIBLE);
  SetStretchBltMode(m_hMemDC, COLORONCOLOR);
  m_bInit = 1;
  return 1;
}

void CAntiFont::SetRasterizer(IGlyphRasterizer* rasterizer) { m_pRasterizer = rasterizer; }

void CAntiFont::SetResourceLookup(ResourceLookup lookup) { m_pResourceLookup = lookup; }

bool CAntiFont::SameFont(const LOGFONTA& lf) const {
  const LOGFONTA& cur = m_LogFont;
  // The stored height is already multiplied by four: a request for 24 matches a stored 96. The
  // 64-bit product keeps a huge height from overflowing.
  return int64_t(lf.lfHeight) * 4 == cur.lfHeight &&
         FaceNamesEqualIgnoringCase(lf.lfFaceName, cur.lfFaceName) && lf.lfWidth == cur.lfWidth &&
         lf.lfEscapement == cur.lfEscapement && lf.lfOrientation == cur.lfOrientation &&
         lf.lfWeight == cur.lfWeight && lf.lfItalic == cur.lfItalic && lf.lfUnderline == cur.lfUnderline &&
         lf.lfStrikeOut == cur.lfStrikeOut && lf.lfCharSet == cur.lfCharSet &&
         lf.lfOutPrecision == cur.lfOutPrecision && lf.lfClipPrecision == cur.lfClipPrecision &&
         lf.lfQuality == cur.lfQuality && lf.lfPitchAndFamily == cur.lfPitchAndFamily;
}

void CAntiFont::SetFont(LOGFONTA* logfont, HDC dc) {
  if (!logfont) return;
  if (m_bHasFont && SameFont(*logfont)) return;
  // A height of 0 or less (a damaged settings file) would give a negative
  // block size: such a font is refused and the current one stays.
  if (logfont->lfHeight <= 0) return;
  // The enlarged character must fit the work picture's 256 rows: 64 * 4 = 256 passes, 65 * 4 = 260
  // is cut to 64.
  if (int64_t(logfont->lfHeight) * 4 > kWorkSize) {
    plat::MessageBoxA(m_hMsgOwner, kSizeMessage, kCaption, MB_OK);
    logfont->lfHeight = kWorkSize / 4;
  }
  m_LogFont = *logfont;
  m_LogFont.lfHeight *= 4;
  if (m_pRasterizer) {
    m_pRasterizer->SelectFont(m_LogFont);
  } else {
    if (m_hFont) DeleteObject(m_hFont);
    m_hFont = CreateFontIndirectA(&m_LogFont);
    if (m_hMemDC) {
      if (m_hFont) {
        HGDIOBJ old = SelectObject(m_hMemDC, m_hFont);
        // Only the first object replaced is the DC's own font, the one the destructor has to put
        // back.
        if (!m_hOldFont) m_hOldFont = old;
      }
      // With an opaque background, each later TextOut in DrawOutlinedText would wipe out the grey
      // copies under it.
      SetBkMode(m_hMemDC, TRANSPARENT);
      SetBkColor(m_hMemDC, 0x000000);
    }
  }
  m_bHasFont = true;
  m_nPointSize = logfont->lfHeight;

  int width = 0;
  // The cell takes the wider of two double-byte codes, counting the left bearing and the ink but
  // not the right bearing abcC.
  for (UINT code : {0x815Cu, 0x82A0u}) {
    ABC abc{};
    if (!MeasureWidths(dc, *logfont, code, &abc)) abc = ABC{0, 0, 0};  // a failing call: zero widths
    width = std::max(width, abc.abcA + int(abc.abcB));
  }
  // A measured width below the point size is replaced, so 22 at 24 points becomes 25, while 24
  // stays 24. Zero widths from failed calls end up here too.
  if (width < m_nPointSize) width = m_nPointSize + 1;
  // With at most 64 rows, this cap holds a coverage block to 1024 * 64 = 65536 bytes.
  m_nCellWidth = std::min(width, kMaxCellWidth);
}

// GetCharABCWidths on the caller's DC. A DC that holds no font of ours (none
// given, or its font could not be made) is measured with the font it should
// hold: the LOGFONT at its wanted size.
bool CAntiFont::MeasureWidths(HDC dc, const LOGFONTA& font, UINT code, ABC* abc) {
  if (m_pRasterizer) return m_pRasterizer->GetCharABCWidths(dc, font, code, abc);
  if (dc && IsFontObject(GetCurrentObject(dc, OBJ_FONT))) return GetCharABCWidthsA(dc, code, code, abc);
  // The measuring font is kept between calls and rebuilt only when the LOGFONT bytes differ.
  if (!m_hMeasureFont || std::memcmp(&m_MeasureFont, &font, sizeof font) != 0) {
    if (m_hMeasureFont) DeleteObject(m_hMeasureFont);
    m_MeasureFont = font;
    m_hMeasureFont = CreateFontIndirectA(&font);
  }
  return m_hMeasureFont && GetFontCharABCWidthsA(m_hMeasureFont, code, code, abc);
}

// Looks the character up by code, point size and face name, and renders it on a miss. The returned
// block stays owned by the cache: a later miss can empty the list, so callers must use the pointer
// before asking for another glyph.
DWORD CAntiFont::GetGlyph(DWORD code, const char* text, GLYPHMETRICS* info, BYTE** block) {
  if (info) std::memset(info, 0, sizeof *info);
  if (block) *block = nullptr;
  if (!m_pCache || !text || m_nPointSize <= 0) return 0;
  DWORD total = 0;
  GlyphCacheRecord* last = m_pCache;
  for (GlyphCacheRecord* r = m_pCache->next; r; r = r->next) {
    if (r->code == code && r->pointSize == DWORD(m_nPointSize) &&
        FaceNamesEqualIgnoringCase(r->faceName, m_LogFont.lfFaceName)) {
      if (block) *block = r->block;
      return r->size;
    }
    // The walk also adds up the cached bytes and remembers the tail, which a miss needs for the
    // limit test and for appending.
    total += r->size;
    last = r;
  }
  // The new block is not counted yet, so the list can exceed the limit by one block until the next
  // miss drops everything. The old tail is freed with it, hence last returns to the sentinel.
  if (total > kCacheLimit) {
    FreeRecords();
    last = m_pCache;
  }
  // Both sides are rounded up to multiples of 8: a cell of 25 at 24 points gives 32 * 24 = 768
  // bytes.
  DWORD size = DWORD(GetBlockWidth()) * DWORD(GetBlockHeight());
  auto* rec =
      static_cast<GlyphCacheRecord*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, sizeof(GlyphCacheRecord)));
  auto* bytes = static_cast<BYTE*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, size));
  // Either allocation may have succeeded alone; it is released and the list stays unchanged.
  if (!rec || !bytes) {
    if (rec) plat::HeapFree(Heap(), 0, rec);
    if (bytes) plat::HeapFree(Heap(), 0, bytes);
    return 0;
  }
  RenderGlyph(code, text, info, size, bytes);
  rec->code = code;
  rec->pointSize = DWORD(m_nPointSize);
  rec->block = bytes;
  rec->size = size;
  std::memcpy(rec->faceName, m_LogFont.lfFaceName, LF_FACESIZE);
  rec->next = nullptr;
  // The record is linked only once it is complete.
  last->next = rec;
  if (block) *block = bytes;
  return size;
}

DWORD CAntiFont::RenderGlyph(DWORD, const char* text, GLYPHMETRICS*, DWORD size, BYTE* block) {
  if (!m_pWorkBits || !block || !text) return size;
  char str[8] = {};
  auto first = BYTE(text[0]);
  // The first byte of the text, not the code, decides how many bytes are read, so for a lead byte
  // or '@' the caller must supply a second one.
  int n = (IsLeadByte(first) || IsCustomGlyphMark(first)) ? 2 : 1;
  std::memcpy(str, text, size_t(n));
  // The picture still holds the previous character, and drawing only adds ink.
  std::memset(m_pWorkBits, 0, kWorkBytes);
  if (IsCustomGlyphMark(first))
    DrawCustomGlyph(BYTE(str[1]));
  else
    DrawOutlinedText(str, int(std::strlen(str)));
  Reduce(block, size);
  return size;
}

// Draws the two grey copies before the white text, so white wins where they overlap. Two pixels
// here are half a pixel after Reduce, which leaves a soft edge at the left and top.
void CAntiFont::DrawOutlinedText(const char* text, int length) {
  if (length <= 0) return;
  if (m_pRasterizer) {
    GlyphTarget work{m_pWorkBits, kWorkSize, kWorkSize, kWorkPitch, 3, true};
    m_pRasterizer->TextOut(work, -2, 0, text, length, kGreyCopy);
    m_pRasterizer->TextOut(work, 0, -2, text, length, kGreyCopy);
    m_pRasterizer->TextOut(work, 0, 0, text, length, kWhite);
    return;
  }
  SetTextColor(m_hMemDC, kGreyCopy);
  TextOutA(m_hMemDC, -2, 0, text, length);
  TextOutA(m_hMemDC, 0, -2, text, length);
  SetTextColor(m_hMemDC, kWhite);
  TextOutA(m_hMemDC, 0, 0, text, length);
}

void CAntiFont::DrawCustomGlyph(BYTE second) {
  CFilePath resource;
  resource.Set(second == '1' ? "FONT01" : "FONT00");
  const char* name = resource.GetNamePart();
  DWORD size = 0;
  const BYTE* dib = nullptr;
  if (m_pResourceLookup) {
    dib = m_pResourceLookup(name, &size);
  } else {
    uint32_t bytes = 0;
    dib = FindGlyphBitmapResource(name, &bytes);
    size = bytes;
  }
  if (!IsPlane8PackedDib(dib, size)) return;  // nothing drawn: an empty glyph

  CBuffer picture;
  picture.AttachPackedDib(dib);
  CBuffer a, b, work;
  int* mmx = GetApp()->GetMmxFlagPtr();
  // Create returns 0 on success; both buffers are needed before anything is drawn.
  if (a.Create(nullptr, kWorkSize, kWorkSize, 32, CBuffer::CREATE_HEAP, mmx, 0) == 0 &&
      b.Create(nullptr, kWorkSize, kWorkSize, 32, CBuffer::CREATE_HEAP, mmx, 0) == 0) {
    work.Attach(kWorkSize, kWorkSize, 24, m_pWorkBits);
    // The square sits at the top of the bottom-up work picture: rows 256 - S
    // and on in stored order. The half-intensity copies go two pixels left
    // and two rows up, the full-intensity picture over them.
    const int s = m_LogFont.lfHeight;
    // For a 24-point font s is 96, so the square fills stored rows 160 to 255, and row 255 is the
    // top of the picture.
    const int sw = picture.GetWidth(), sh = picture.GetHeight();
    a.StretchPlane8ToRgba(0, kWorkSize - s, s, s, picture, 0, 0, sw, sh, 0.5f, 0);
    b.AlphaBlt(0, 0, kWorkSize - 2, kWorkSize, a, 2, 0);
    // Moving down two stored rows moves the image up two, because the rows are bottom-up.
    b.AlphaBlt(0, 2, kWorkSize, kWorkSize - 2, a, 0, 0);
    // Buffer a is reused for the full-intensity picture, so both half-intensity copies must be
    // taken before this.
    a.StretchPlane8ToRgba(0, kWorkSize - s, s, s, picture, 0, 0, sw, sh, 1.0f, 0);
    b.AlphaBlt(0, 0, kWorkSize, kWorkSize, a, 0, 0);
    work.CopyRgbaToRgb(0, 0, kWorkSize, kWorkSize, b, 0, 0);
  }
  a.Destroy();
  b.Destroy();
}

void CAntiFont::Reduce(BYTE* block, DWORD size) const {
  const int w8 = GetBlockWidth();
  const int h8 = GetBlockHeight();
  const int cell = m_nCellWidth;
  // The red byte of a picture pixel (rows from the top); the picture's
  // outside counts as empty.
  auto sample = [this](int px, int py) -> int {
    // A wide cell can ask for columns beyond the 256 of the work picture.
    if (px >= kWorkSize || py >= kWorkSize) return 0;
    return m_pWorkBits[ptrdiff_t(kWorkSize - 1 - py) * kWorkPitch + px * 3 + 2];
  };
  for (int k = 0; k < h8; ++k) {
    // Stops before a row that would run past the caller's block.
    if (DWORD(k + 1) * DWORD(w8) > size) break;
    BYTE* out = block + ptrdiff_t(k) * w8;
    for (int c = 0; c < w8; ++c) {
      // These columns only pad the row to a multiple of 8.
      if (c >= cell) {
        out[c] = 0;
        continue;
      }
      // The last columns of the cell average fewer samples. With a cell of 25, c = 24 reads one
      // column of 4 samples and divides by 4, so full white still gives 255.
      int columns = std::min(4, cell - c);
      int sum = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < columns; ++i) sum += sample(4 * c + i, 4 * k + j);
      // Sixteen white samples give 4080 >> 4 = 255, sixteen grey ones 128.
      out[c] = BYTE(columns == 4 ? sum >> 4 : sum / (4 * columns));
    }
  }
}

void CAntiFont::BlendGlyph(BYTE* destination, COLORREF colour, int x, int y, const BYTE* block,
                           bool twoPixel) const {
  const int w8 = GetBlockWidth();
  const int cb = GetBValue(colour), cg = GetGValue(colour), cr = GetRValue(colour);
  // Only the point-size rows are blended, not the rows that pad the block. Left and top are
  // clipped here; DrawText must already have ruled out the right and bottom edges.
  for (int k = 0; k < m_nPointSize; ++k) {
    int py = y + k;
    if (py < 0) continue;  // above the picture: not drawn
    const BYTE* cov = block + ptrdiff_t(k) * w8;
    BYTE* row = destination + ptrdiff_t(py) * kScreenPitch;
    if (twoPixel) {
      const int colourBytes[4] = {cb, cg, cr, 0};
      const Lanes target = {short(cb), short(cg), short(cr), 0, short(cb), short(cg), short(cr), 0};
      // The block width is a multiple of 8, so c + 1 stays inside the row.
      for (int c = 0; c < w8; c += 2) {
        if (cov[c] == 0 && cov[c + 1] == 0) continue;
        if (x + c >= 0) {
          // Both pixels in 16-bit lanes: d + (((c - d) * (a >> 1)) >> 7), saturated.
          BYTE* d = row + (x + c) * 4;
          // Halving the coverage keeps the product in a signed 16-bit lane: 255 * 127 = 32385
          // fits, 255 * 255 would not.
          short h0 = short(cov[c] >> 1), h1 = short(cov[c + 1] >> 1);
          Lanes px = {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
          Lanes weight = {h0, h0, h0, h0, h1, h1, h1, h1};
          Lanes v = px + (((target - px) * weight) >> 7);
          v = v < 0 ? 0 : v;
          v = v > 255 ? 255 : v;
          for (int b = 0; b < 8; ++b) d[b] = BYTE(v[b]);
          continue;
        }
        // Reached when the pair starts left of the picture: at x + c = -1 the first pixel is
        // dropped and the second is blended with the same arithmetic as the lanes.
        for (int p = 0; p < 2; ++p) {
          int px = x + c + p;
          if (px < 0) continue;  // left of the picture: not drawn
          int half = cov[c + p] >> 1;
          BYTE* d = row + px * 4;
          for (int b = 0; b < 4; ++b) d[b] = Sat8(d[b] + (((colourBytes[b] - d[b]) * half) >> 7));
        }
      }
    } else {
      for (int c = 0; c < w8; ++c) {
        int a = cov[c];
        int px = x + c;
        if (a == 0 || px < 0) continue;
        BYTE* d = row + px * 4;
        // Full coverage of 255 over 0 gives 65025 >> 8 = 254. Unlike the two-pixel path, this one
        // leaves the fourth byte alone.
        d[0] = BYTE(d[0] + (((cb - d[0]) * a) >> 8));
        d[1] = BYTE(d[1] + (((cg - d[1]) * a) >> 8));
        d[2] = BYTE(d[2] + (((cr - d[2]) * a) >> 8));
      }
    }
  }
}

void CAntiFont::DrawText(BYTE* destination, COLORREF colour, int x, int y, const char* text, int length,
                         bool twoByte) {
  if (!destination || !text || length <= 0) return;
  const auto* bytes = reinterpret_cast<const BYTE*>(text);
  const bool twoPixel = TwoPixelPath();
  // 64 bits, so a long string cannot overflow the pen position.
  int64_t pen = x;
  for (int i = 0; i < length;) {
    BYTE first = bytes[i];
    bool pair = twoByte || IsLeadByte(first) || IsCustomGlyphMark(first);
    // A lead byte or '@' with nothing after it ends the text.
    if (pair && i + 1 >= length) break;
    DWORD code = pair ? (DWORD(first) << 8 | bytes[i + 1]) : first;
    GLYPHMETRICS info;
    BYTE* block = nullptr;
    DWORD size = GetGlyph(code, text + i, &info, &block);
    const int w8 = GetBlockWidth();
    // A glyph reaching the right or bottom limit is left out whole: with a width of 32, pen 767 is
    // drawn and 768 is not. One that crosses the left or top edge is passed on for clipping. The
    // pen advances either way.
    if (size && block && pen + w8 < kScreenWidth && int64_t(y) + m_nPointSize < kScreenHeight && pen > -w8 &&
        int64_t(y) > -int64_t(m_nPointSize))
      BlendGlyph(destination, colour, int(pen), y, block, twoPixel);
    // With a cell of 25 the fixed form moves 32 pixels per character; the other moves 25 for a
    // pair and 12 + 1 = 13 for a single byte.
    if (twoByte)
      pen += w8;
    else
      pen += pair ? m_nCellWidth : (m_nCellWidth >> 1) + 1;
    i += pair ? 2 : 1;
  }
}

void CAntiFont::DrawString(BYTE* destination, COLORREF colour, int x, int y, const char* text, int length) {
  DrawText(destination, colour, x, y, text, length, false);
}

void CAntiFont::DrawTwoByteString(BYTE* destination, COLORREF colour, int x, int y, const char* text,
                                  int length) {
  DrawText(destination, colour, x, y, text, length, true);
}

void CAntiFont::FreeRecords() {
  if (!m_pCache) return;
  for (GlyphCacheRecord* r = m_pCache->next; r;) {
    // The link is read before its record is freed. The sentinel itself survives, so the cache
    // remains usable.
    GlyphCacheRecord* next = r->next;
    if (r->block) plat::HeapFree(Heap(), 0, r->block);
    plat::HeapFree(Heap(), 0, r);
    r = next;
  }
  m_pCache->next = nullptr;
}

void CAntiFont::ClearCache() { FreeRecords(); }

CAntiFont* GetAntiFont() {
  // Constructed on the first call; it draws nothing until Init and SetFont have run.
  static CAntiFont font;  // the process's one renderer
  return &font;
}

int vsGetFontCellWidth() { return GetAntiFont()->GetCellWidth(); }

}  // namespace zel
