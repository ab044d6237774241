#include "graphics/AntiFont.h"

#include "app/AppBase.h"
#include "app/CFilePath.h"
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

bool TwoPixelPath() {
  int* mmx = GetApp()->GetMmxFlagPtr();
  return mmx && *mmx == 1;
}

BYTE Sat8(int v) { return BYTE(v < 0 ? 0 : v > 255 ? 255 : v); }

// Eight 16-bit lanes: two pixels of the two-pixel path.
typedef short Lanes __attribute__((vector_size(16)));

// The platform's fonts: the four-times font drawn with TextOut, and a font at
// the wanted size for the widths (the one the caller's DC holds).
class CPlatformRasterizer final : public IGlyphRasterizer {
 public:
  ~CPlatformRasterizer() override {
    if (m_hFont) plat::DeleteFont(m_hFont);
    if (m_hMeasure) plat::DeleteFont(m_hMeasure);
  }
  bool SelectFont(const LOGFONTA& font4x) override {
    if (m_hFont) plat::DeleteFont(m_hFont);
    m_hFont = plat::CreateFontIndirectA(&font4x);
    return m_hFont != nullptr;
  }
  void TextOut(const GlyphTarget& work, int x, int y, const char* text, int length,
               COLORREF colour) override {
    if (m_hFont) plat::FontTextOutA(m_hFont, work, x, y, text, length, colour);
  }
  bool GetCharABCWidths(HDC, const LOGFONTA& font, UINT code, ABC* abc) override {
    if (!m_hMeasure || std::memcmp(&m_MeasureFont, &font, sizeof font) != 0) {
      if (m_hMeasure) plat::DeleteFont(m_hMeasure);
      m_MeasureFont = font;
      m_hMeasure = plat::CreateFontIndirectA(&font);
    }
    return m_hMeasure && plat::GetFontCharABCWidthsA(m_hMeasure, code, code, abc);
  }

 private:
  HFONT m_hFont = nullptr;
  HFONT m_hMeasure = nullptr;
  LOGFONTA m_MeasureFont{};
};

// --- The custom glyph composition, on 256 x 256 32-bit pictures ------------

constexpr int kSide = CAntiFont::kWorkSize;
constexpr int kRgbaPitch = kSide * 4;

// An 8-bit picture read from a packed DIB, bounds checked.
struct Plane8 {
  const BYTE* bits = nullptr;
  int width = 0;
  int height = 0;  // rows as stored
  int pitch = 0;
};

uint32_t Read32(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Attaches an 8-bit packed DIB: pixels after the header and its colour table.
bool AttachPackedDib8(const BYTE* dib, DWORD size, Plane8* out) {
  if (!dib || size < 40) return false;
  uint32_t headerSize = Read32(dib);
  int32_t width = int32_t(Read32(dib + 4));
  int32_t height = int32_t(Read32(dib + 8));
  uint16_t bits = uint16_t(dib[14] | dib[15] << 8);
  uint32_t used = Read32(dib + 32);
  if (headerSize < 40 || headerSize > size || bits != 8) return false;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
  uint32_t entries = (headerSize >= 36 && used != 0) ? used : 256;
  if (entries > 256) return false;
  uint64_t offset = uint64_t(headerSize) + 4ull * entries;
  uint64_t pitch = (uint64_t(width) + 3) & ~3ull;
  if (offset + pitch * uint64_t(height) > size) return false;
  out->bits = dib + offset;
  out->width = width;
  out->height = height;
  out->pitch = int(pitch);
  return true;
}

// Nearest-neighbour stretch of the whole plane to w x h at (x, y) of a 32-bit
// picture: blue, green, red = trunc(index * intensity), fourth byte 255 where
// that is not 0. Source rows are taken in stored order.
void StretchPlane8ToRgba(BYTE* dst, int x, int y, int w, int h, const Plane8& src, float intensity) {
  if (w <= 0 || h <= 0) return;
  for (int j = 0; j < h && y + j < kSide; ++j) {
    int sy = int(double(j) * src.height / h + 0.5);
    if (sy >= src.height) sy = src.height - 1;
    const BYTE* in = src.bits + ptrdiff_t(sy) * src.pitch;
    BYTE* out = dst + ptrdiff_t(y + j) * kRgbaPitch;
    for (int i = 0; i < w && x + i < kSide; ++i) {
      int sx = int(double(i) * src.width / w + 0.5);
      if (sx >= src.width) sx = src.width - 1;
      BYTE v = BYTE(float(in[sx]) * intensity);
      BYTE* p = out + (x + i) * 4;
      p[0] = p[1] = p[2] = v;
      p[3] = v ? 255 : 0;
    }
  }
}

// Blends a w x h rectangle of src at (sx, sy) over dst at (x, y) by the
// source's fourth byte; the two-pixel form blends all four bytes with half the
// weight and a shift of 7.
void AlphaBlt(BYTE* dst, int x, int y, int w, int h, const BYTE* src, int sx, int sy, bool twoPixel) {
  for (int j = 0; j < h; ++j) {
    BYTE* d = dst + ptrdiff_t(y + j) * kRgbaPitch + x * 4;
    const BYTE* s = src + ptrdiff_t(sy + j) * kRgbaPitch + sx * 4;
    for (int i = 0; i < w; ++i, d += 4, s += 4) {
      int a = s[3];
      if (twoPixel) {
        int half = a >> 1;
        for (int b = 0; b < 4; ++b) d[b] = Sat8(d[b] + (((s[b] - d[b]) * half) >> 7));
      } else {
        for (int b = 0; b < 3; ++b) d[b] = BYTE(d[b] + (((s[b] - d[b]) * a) >> 8));
        d[3] = BYTE(a);
      }
    }
  }
}

}  // namespace

bool FaceNamesEqualIgnoringCase(const char* a, const char* b) {
  bool trail = false;
  for (int i = 0; i < LF_FACESIZE; ++i) {
    auto ca = BYTE(a[i]), cb = BYTE(b[i]);
    if (!trail) {
      if (ca >= 'a' && ca <= 'z') ca = BYTE(ca - 'a' + 'A');
      if (cb >= 'a' && cb <= 'z') cb = BYTE(cb - 'a' + 'A');
    }
    if (ca != cb) return false;
    if (ca == 0) return true;
    trail = !trail && plat::IsSjisLead(ca);
  }
  return true;
}

CAntiFont::CAntiFont() = default;

CAntiFont::~CAntiFont() {
  FreeRecords();
  if (m_pCache) plat::HeapFree(Heap(), 0, m_pCache);
  if (m_pWorkBits) plat::HeapFree(Heap(), 0, m_pWorkBits);
  delete m_pPlatformRasterizer;
}

int CAntiFont::Init(HWND window, HDC dc) {
  if (m_bInit) return 1;
  m_hWnd = window;
  m_hDC = dc;
  m_hMsgOwner = window;
  if (!m_pWorkBits) m_pWorkBits = static_cast<BYTE*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, kWorkBytes));
  if (!m_pCache)
    m_pCache = static_cast<GlyphCacheRecord*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, sizeof *m_pCache));
  if (!m_pWorkBits || !m_pCache) return 0;
  m_bInit = 1;
  return 1;
}

void CAntiFont::SetRasterizer(IGlyphRasterizer* rasterizer) { m_pRasterizer = rasterizer; }

void CAntiFont::SetResourceLookup(ResourceLookup lookup) { m_pResourceLookup = lookup; }

bool CAntiFont::SameFont(const LOGFONTA& lf) const {
  const LOGFONTA& cur = m_LogFont;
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
  if (int64_t(logfont->lfHeight) * 4 > kWorkSize) {
    plat::MessageBoxA(m_hMsgOwner, kSizeMessage, kCaption, MB_OK);
    logfont->lfHeight = kWorkSize / 4;
  }
  m_LogFont = *logfont;
  m_LogFont.lfHeight *= 4;
  if (!m_pRasterizer && !m_pPlatformRasterizer)
    m_pPlatformRasterizer = new (std::nothrow) CPlatformRasterizer;
  IGlyphRasterizer* source = m_pRasterizer ? m_pRasterizer : m_pPlatformRasterizer;
  if (source) source->SelectFont(m_LogFont);
  m_bHasFont = true;
  m_nPointSize = logfont->lfHeight;

  int width = 0;
  for (UINT code : {0x815Cu, 0x82A0u}) {
    ABC abc{};
    if (!source || !source->GetCharABCWidths(dc, *logfont, code, &abc)) abc = ABC{0, 0, 0};
    width = std::max(width, abc.abcA + int(abc.abcB));
  }
  if (width < m_nPointSize) width = m_nPointSize + 1;
  m_nCellWidth = std::min(width, kMaxCellWidth);
}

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
    total += r->size;
    last = r;
  }
  if (total > kCacheLimit) {
    FreeRecords();
    last = m_pCache;
  }
  DWORD size = DWORD(GetBlockWidth()) * DWORD(GetBlockHeight());
  auto* rec =
      static_cast<GlyphCacheRecord*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, sizeof(GlyphCacheRecord)));
  auto* bytes = static_cast<BYTE*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, size));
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
  last->next = rec;
  if (block) *block = bytes;
  return size;
}

DWORD CAntiFont::RenderGlyph(DWORD, const char* text, GLYPHMETRICS*, DWORD size, BYTE* block) {
  if (!m_pWorkBits || !block || !text) return size;
  char str[8] = {};
  auto first = BYTE(text[0]);
  int n = (IsLeadByte(first) || IsCustomGlyphMark(first)) ? 2 : 1;
  std::memcpy(str, text, size_t(n));
  std::memset(m_pWorkBits, 0, kWorkBytes);
  if (IsCustomGlyphMark(first))
    DrawCustomGlyph(BYTE(str[1]));
  else
    DrawOutlinedText(str, int(std::strlen(str)));
  Reduce(block, size);
  return size;
}

void CAntiFont::DrawOutlinedText(const char* text, int length) {
  IGlyphRasterizer* source = m_pRasterizer ? m_pRasterizer : m_pPlatformRasterizer;
  if (!source || length <= 0) return;
  GlyphTarget work{m_pWorkBits, kWorkSize, kWorkSize, kWorkPitch, 3, true};
  source->TextOut(work, -2, 0, text, length, kGreyCopy);
  source->TextOut(work, 0, -2, text, length, kGreyCopy);
  source->TextOut(work, 0, 0, text, length, kWhite);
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
  Plane8 picture;
  if (!AttachPackedDib8(dib, size, &picture)) return;  // nothing drawn: an empty glyph

  const DWORD rgbaBytes = DWORD(kRgbaPitch) * kSide;
  auto* a = static_cast<BYTE*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, rgbaBytes));
  auto* b = static_cast<BYTE*>(plat::HeapAlloc(Heap(), HEAP_ZERO_MEMORY, rgbaBytes));
  if (a && b) {
    // The square sits at the top of the bottom-up work picture: rows 256 - S
    // and on in stored order. The half-intensity copies go two pixels left
    // and two rows up, the full-intensity picture over them.
    int s = m_LogFont.lfHeight;
    bool twoPixel = TwoPixelPath();
    StretchPlane8ToRgba(a, 0, kSide - s, s, s, picture, 0.5f);
    AlphaBlt(b, 0, 0, kSide - 2, kSide, a, 2, 0, twoPixel);
    AlphaBlt(b, 0, 2, kSide, kSide - 2, a, 0, 0, twoPixel);
    StretchPlane8ToRgba(a, 0, kSide - s, s, s, picture, 1.0f);
    AlphaBlt(b, 0, 0, kSide, kSide, a, 0, 0, twoPixel);
    for (int row = 0; row < kSide; ++row) {
      const BYTE* in = b + ptrdiff_t(row) * kRgbaPitch;
      BYTE* out = m_pWorkBits + ptrdiff_t(row) * kWorkPitch;
      for (int x = 0; x < kSide; ++x) {
        out[3 * x] = in[4 * x];
        out[3 * x + 1] = in[4 * x + 1];
        out[3 * x + 2] = in[4 * x + 2];
      }
    }
  }
  if (a) plat::HeapFree(Heap(), 0, a);
  if (b) plat::HeapFree(Heap(), 0, b);
}

void CAntiFont::Reduce(BYTE* block, DWORD size) const {
  const int w8 = GetBlockWidth();
  const int h8 = GetBlockHeight();
  const int cell = m_nCellWidth;
  // The red byte of a picture pixel (rows from the top); the picture's
  // outside counts as empty.
  auto sample = [this](int px, int py) -> int {
    if (px >= kWorkSize || py >= kWorkSize) return 0;
    return m_pWorkBits[ptrdiff_t(kWorkSize - 1 - py) * kWorkPitch + px * 3 + 2];
  };
  for (int k = 0; k < h8; ++k) {
    if (DWORD(k + 1) * DWORD(w8) > size) break;
    BYTE* out = block + ptrdiff_t(k) * w8;
    for (int c = 0; c < w8; ++c) {
      if (c >= cell) {
        out[c] = 0;
        continue;
      }
      int columns = std::min(4, cell - c);
      int sum = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < columns; ++i) sum += sample(4 * c + i, 4 * k + j);
      out[c] = BYTE(columns == 4 ? sum >> 4 : sum / (4 * columns));
    }
  }
}

void CAntiFont::BlendGlyph(BYTE* destination, COLORREF colour, int x, int y, const BYTE* block,
                           bool twoPixel) const {
  const int w8 = GetBlockWidth();
  const int cb = GetBValue(colour), cg = GetGValue(colour), cr = GetRValue(colour);
  for (int k = 0; k < m_nPointSize; ++k) {
    int py = y + k;
    if (py < 0) continue;  // above the picture: not drawn
    const BYTE* cov = block + ptrdiff_t(k) * w8;
    BYTE* row = destination + ptrdiff_t(py) * kScreenPitch;
    if (twoPixel) {
      const int colourBytes[4] = {cb, cg, cr, 0};
      const Lanes target = {short(cb), short(cg), short(cr), 0, short(cb), short(cg), short(cr), 0};
      for (int c = 0; c < w8; c += 2) {
        if (cov[c] == 0 && cov[c + 1] == 0) continue;
        if (x + c >= 0) {
          // Both pixels in 16-bit lanes: d + (((c - d) * (a >> 1)) >> 7), saturated.
          BYTE* d = row + (x + c) * 4;
          short h0 = short(cov[c] >> 1), h1 = short(cov[c + 1] >> 1);
          Lanes px = {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
          Lanes weight = {h0, h0, h0, h0, h1, h1, h1, h1};
          Lanes v = px + (((target - px) * weight) >> 7);
          v = v < 0 ? 0 : v;
          v = v > 255 ? 255 : v;
          for (int b = 0; b < 8; ++b) d[b] = BYTE(v[b]);
          continue;
        }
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
    if (size && block && pen + w8 < kScreenWidth && int64_t(y) + m_nPointSize < kScreenHeight && pen > -w8 &&
        int64_t(y) > -int64_t(m_nPointSize))
      BlendGlyph(destination, colour, int(pen), y, block, twoPixel);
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
    GlyphCacheRecord* next = r->next;
    if (r->block) plat::HeapFree(Heap(), 0, r->block);
    plat::HeapFree(Heap(), 0, r);
    r = next;
  }
  m_pCache->next = nullptr;
}

void CAntiFont::ClearCache() { FreeRecords(); }

CAntiFont* GetAntiFont() {
  static CAntiFont font;  // the process's one renderer
  return &font;
}

int vsGetFontCellWidth() { return GetAntiFont()->GetCellWidth(); }

}  // namespace zel
