// The font calls on FreeType. Every font is a face file found through
// glyph_fontconfig.cpp at a pixel size; outlines are loaded unhinted, so that
// what is drawn depends only on the font file. Bold and italic faces that are
// not installed are made from the regular face (emboldened, slanted).
#include "platform/glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/glyph_fontconfig.h"
#include "platform/text.h"

namespace plat {
namespace {

// Faces are opened once and shared by every font made from them; one lock
// guards FreeType, which is not thread-safe.
struct OpenFace {
  std::string path;
  int index;
  FT_Face face;
};

struct FontLibrary {
  std::recursive_mutex lock;
  FT_Library ft = nullptr;
  bool tried = false;
  std::vector<OpenFace> faces;
};

FontLibrary& Library() {
  static FontLibrary* lib = new FontLibrary;  // lives for the whole process
  return *lib;
}

FT_Face OpenFaceLocked(FontLibrary& lib, const std::string& path, int index) {
  if (!lib.tried) {
    lib.tried = true;
    if (FT_Init_FreeType(&lib.ft) != 0) lib.ft = nullptr;
  }
  if (!lib.ft) return nullptr;
  for (const OpenFace& f : lib.faces)
    if (f.path == path && f.index == index) return f.face;
  FT_Face face = nullptr;
  if (FT_New_Face(lib.ft, path.c_str(), index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  lib.faces.push_back({path, index, face});
  return face;
}

// One rendered glyph: a monochrome or grey bitmap with its placement.
struct Rendered {
  bool valid = false;
  UINT code = 0;
  bool mono = true;
  int width = 0;
  int rows = 0;
  int left = 0;  // from the pen position
  int top = 0;   // from the baseline, upwards
  int advance = 0;
  FT_BBox box{};  // outline control box, 26.6
  bool empty = true;
  std::vector<BYTE> bits;  // mono: one byte a pixel (0/1); grey: 0..255
};

}  // namespace

constexpr uint32_t kFontMagic = 0x544E4F46u;  // "FONT"

struct HFONT__ {
  GdiObjectHeader header;  // first: the GDI layer selects and deletes fonts through it
  uint32_t magic;
  LOGFONTA lf;
  glyphcfg::FaceFile file;
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  LONG cell = 0;  // pixel height of the cell
  LONG ascent = 0;
  LONG descent = 0;
  double ppem = 0;
  double xppem = 0;
  FT_Pos emboldenX = 0;  // 26.6, 0 when the face is as asked
  bool slant = false;
  Rendered last;  // the glyph drawn last: text is drawn several times in a row
};

namespace {

// Decodes the next CP932 character of a text: its code and byte count.
int NextChar(const BYTE* p, int left, UINT* code) {
  if (left >= 2 && IsSjisLead(p[0])) {
    *code = (UINT(p[0]) << 8) | p[1];
    return 2;
  }
  *code = p[0];
  return 1;
}

// The Unicode character of a CP932 code, through iconv; 0 when there is none.
uint32_t CodeToUnicode(UINT code) {
  char bytes[2];
  int n = 0;
  if (code > 0xFF) bytes[n++] = char(code >> 8);
  bytes[n++] = char(code & 0xFF);
  std::string utf8 = Cp932ToUtf8(std::string_view(bytes, size_t(n)));
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t len = utf8.size();
  uint32_t cp = 0;
  if (len == 1 && u[0] < 0x80)
    cp = u[0];
  else if (len == 2 && (u[0] & 0xE0) == 0xC0)
    cp = ((u[0] & 0x1Fu) << 6) | (u[1] & 0x3Fu);
  else if (len == 3 && (u[0] & 0xF0) == 0xE0)
    cp = ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
  else if (len == 4 && (u[0] & 0xF8) == 0xF0)
    cp = ((u[0] & 0x07u) << 18) | ((u[1] & 0x3Fu) << 12) | ((u[2] & 0x3Fu) << 6) | (u[3] & 0x3Fu);
  return cp == 0xFFFD ? 0 : cp;
}

// Code page 932 maps a few characters to code points that fonts made to the
// JIS tables may lack; those fonts carry the same glyph under the JIS one.
uint32_t JisVariant(uint32_t cp) {
  switch (cp) {
    case 0x2015:
      return 0x2014;  // horizontal bar / em dash
    case 0xFF5E:
      return 0x301C;  // wave dash
    case 0x2225:
      return 0x2016;  // double vertical line
    case 0xFF0D:
      return 0x2212;  // minus
    case 0xFFE0:
      return 0x00A2;  // cent
    case 0xFFE1:
      return 0x00A3;  // pound
    case 0xFFE2:
      return 0x00AC;  // not
  }
  return 0;
}

FT_UInt GlyphIndex(FT_Face face, UINT code) {
  uint32_t cp = CodeToUnicode(code);
  if (cp == 0) return 0;
  FT_UInt gi = FT_Get_Char_Index(face, cp);
  if (gi == 0 && JisVariant(cp)) gi = FT_Get_Char_Index(face, JisVariant(cp));
  return gi;
}

// Half-width for one-byte codes, full width otherwise: the advance of a
// character the face lacks.
int MissingAdvance(const HFONT__* f, UINT code) {
  double em = f->xppem;
  return int(std::lround(code <= 0xFF ? em / 2 : em));
}

// Loads and renders one character at the font's size into f->last.
const Rendered& RenderLocked(HFONT__* f, UINT code, bool mono) {
  Rendered& r = f->last;
  if (r.valid && r.code == code && r.mono == mono) return r;
  r = Rendered{};
  r.code = code;
  r.mono = mono;
  r.valid = true;
  r.advance = MissingAdvance(f, code);
  FT_UInt gi = GlyphIndex(f->face, code);
  if (gi == 0) return r;
  FT_Activate_Size(f->size);
  FT_Int32 flags =
      FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(f->face, gi, flags) != 0) return r;
  FT_GlyphSlot slot = f->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return r;
  FT_Pos advance = slot->advance.x;
  if (f->slant) {
    FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // about 11 degrees, as GDI's simulated italic
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (f->emboldenX > 0) {
    FT_Outline_EmboldenXY(&slot->outline, f->emboldenX, 0);
    advance += f->emboldenX;
  }
  r.advance = int((advance + 32) >> 6);
  if (slot->outline.n_points == 0) return r;
  FT_Outline_Get_CBox(&slot->outline, &r.box);
  r.empty = false;
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return r;
  const FT_Bitmap& bm = slot->bitmap;
  r.width = int(bm.width);
  r.rows = int(bm.rows);
  r.left = slot->bitmap_left;
  r.top = slot->bitmap_top;
  r.bits.assign(size_t(r.width) * size_t(r.rows), 0);
  for (int y = 0; y < r.rows; ++y) {
    const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
    BYTE* out = r.bits.data() + size_t(y) * size_t(r.width);
    for (int x = 0; x < r.width; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
      else
        out[x] = row[x];
    }
  }
  return r;
}

// GDI's ABC widths of a rendered glyph: whole pixels around the outline.
ABC AbcOf(const Rendered& r) {
  ABC abc{0, 0, r.advance};
  if (r.empty) return abc;
  long a = long(std::floor(r.box.xMin / 64.0));
  long right = long(std::ceil(r.box.xMax / 64.0));
  abc.abcA = int(a);
  abc.abcB = UINT(std::max(0L, right - a));
  abc.abcC = r.advance - abc.abcA - int(abc.abcB);
  return abc;
}

std::string FaceName(const LOGFONTA& lf) {
  return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

void DestroyFont(GdiObjectHeader* self) {
  auto* font = reinterpret_cast<HFONT__*>(self);
  FontLibrary& lib = Library();
  std::lock_guard<std::recursive_mutex> guard(lib.lock);
  font->magic = 0;
  if (font->size) FT_Done_Size(font->size);
  delete font;
}

}  // namespace

bool IsFontObject(HGDIOBJ object) {
  auto* h = static_cast<GdiObjectHeader*>(object);
  return h && h->type == OBJ_FONT && h->destroy == &DestroyFont &&
         reinterpret_cast<HFONT__*>(h)->magic == kFontMagic;
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  glyphcfg::FaceFile file;
  bool italic = lf->lfItalic != 0;
  if (!glyphcfg::FindFaceFile(FaceName(*lf), lf->lfWeight, italic, &file)) return nullptr;

  FontLibrary& lib = Library();
  std::lock_guard<std::recursive_mutex> guard(lib.lock);
  FT_Face face = OpenFaceLocked(lib, file.path, file.index);
  if (!face) return nullptr;
  auto* f = new (std::nothrow) HFONT__;
  if (!f) return nullptr;
  f->header = GdiObjectHeader{OBJ_FONT, &DestroyFont};
  f->magic = kFontMagic;
  f->lf = *lf;
  f->file = file;
  f->face = face;
  if (FT_New_Size(face, &f->size) != 0) {
    delete f;
    return nullptr;
  }

  // The cell spans the font's typographic ascender and descender (for the
  // Japanese faces, exactly the em square, as for the Windows faces they
  // stand for). A positive height is the cell's, a negative one the em's.
  double upem = face->units_per_EM ? face->units_per_EM : 1000;
  double asc = face->ascender, desc = -double(face->descender);
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0) {
      asc = os2->sTypoAscender;
      desc = -double(os2->sTypoDescender);
    }
  }
  if (asc + desc <= 0) {
    asc = upem * 0.88;
    desc = upem * 0.12;
  }
  LONG h = lf->lfHeight == 0 ? 16 : lf->lfHeight;
  h = std::clamp<LONG>(h, -1024, 1024);
  if (h > 0) {
    f->cell = h;
    f->ppem = h * upem / (asc + desc);
    f->ascent = LONG(std::lround(h * asc / (asc + desc)));
  } else {
    f->ppem = -h;
    f->cell = std::max<LONG>(1, LONG(std::lround(f->ppem * (asc + desc) / upem)));
    f->ascent = LONG(std::lround(f->ppem * asc / upem));
  }
  f->descent = f->cell - f->ascent;
  f->xppem = f->ppem;
  if (lf->lfWidth > 0) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double avg = (os2 && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : upem / 2;
    f->xppem = std::min(4096.0, lf->lfWidth * upem / avg);
  }
  FT_Activate_Size(f->size);
  if (FT_Set_Char_Size(face, FT_F26Dot6(std::lround(f->xppem * 64)), FT_F26Dot6(std::lround(f->ppem * 64)),
                       72, 72) != 0) {
    FT_Done_Size(f->size);
    delete f;
    return nullptr;
  }
  // A bold face that is not installed: the outline is widened by a 24th of
  // the em, one pixel at the usual text sizes.
  if (lf->lfWeight >= 600 && !file.bold) f->emboldenX = FT_Pos(std::lround(f->ppem * 64 / 24));
  f->slant = italic && !file.italic;
  return f;
}

BOOL DeleteFont(HFONT font) { return IsFontObject(font) ? DeleteObject(font) : FALSE; }

BOOL GetFontTextMetricsA(HFONT f, TEXTMETRICA* tm) {
  if (!f || !tm) return FALSE;
  std::memset(tm, 0, sizeof *tm);
  FontLibrary& lib = Library();
  std::lock_guard<std::recursive_mutex> guard(lib.lock);
  double upem = f->face->units_per_EM ? f->face->units_per_EM : 1000;
  double xscale = f->xppem / upem;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
  double avg = (os2 && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : upem / 2;
  LONG extra = LONG((f->emboldenX + 32) >> 6);
  tm->tmHeight = f->cell;
  tm->tmAscent = f->ascent;
  tm->tmDescent = f->descent;
  tm->tmInternalLeading = std::max<LONG>(0, f->cell - LONG(std::lround(f->ppem)));
  tm->tmAveCharWidth = LONG(std::lround(avg * xscale)) + extra;
  tm->tmMaxCharWidth = LONG(std::lround(f->face->max_advance_width * xscale)) + extra;
  tm->tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f->lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = f->lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = f->lf.lfStrikeOut ? 1 : 0;
  tm->tmPitchAndFamily = BYTE(TMPF_TRUETYPE | (f->file.fixedPitch ? 0x30 : (TMPF_FIXED_PITCH | 0x20)));
  tm->tmCharSet = SHIFTJIS_CHARSET;
  return TRUE;
}

BOOL GetFontCharABCWidthsA(HFONT f, UINT first, UINT last, ABC* abc) {
  if (!f || !abc || last < first) return FALSE;
  FontLibrary& lib = Library();
  std::lock_guard<std::recursive_mutex> guard(lib.lock);
  for (UINT code = first;; ++code) {
    abc[code - first] = AbcOf(RenderLocked(f, code, true));
    if (code == last) break;
  }
  return TRUE;
}

DWORD GetFontGlyphOutlineA(HFONT f, UINT code, UINT format, GLYPHMETRICS* gm, DWORD bufferSize, LPVOID buffer,
                           const MAT2*) {
  if (!f || !gm) return GDI_ERROR;
  int levels = 0;
  switch (format) {
    case GGO_METRICS:
    case GGO_BITMAP:
      break;
    case GGO_GRAY2_BITMAP:
      levels = 4;
      break;
    case GGO_GRAY4_BITMAP:
      levels = 16;
      break;
    case GGO_GRAY8_BITMAP:
      levels = 64;
      break;
    default:
      return GDI_ERROR;
  }
  FontLibrary& lib = Library();
  std::lock_guard<std::recursive_mutex> guard(lib.lock);
  const Rendered& r = RenderLocked(f, code, format == GGO_BITMAP || format == GGO_METRICS);
  std::memset(gm, 0, sizeof *gm);
  gm->gmCellIncX = short(r.advance);
  if (r.width == 0 || r.rows == 0) {
    // An empty glyph: GDI reports a one-pixel box and no bitmap.
    gm->gmBlackBoxX = 1;
    gm->gmBlackBoxY = 1;
    return format == GGO_METRICS ? 1 : 0;
  }
  gm->gmBlackBoxX = UINT(r.width);
  gm->gmBlackBoxY = UINT(r.rows);
  gm->gmptGlyphOrigin = POINT{r.left, r.top};
  if (format == GGO_METRICS) return 1;
  DWORD pitch = format == GGO_BITMAP ? DWORD((r.width + 31) / 32 * 4) : DWORD((r.width + 3) & ~3);
  DWORD size = pitch * DWORD(r.rows);
  if (!buffer || bufferSize == 0) return size;
  if (bufferSize < size) return GDI_ERROR;
  auto* out = static_cast<BYTE*>(buffer);
  std::memset(out, 0, size);
  for (int y = 0; y < r.rows; ++y) {
    const BYTE* in = r.bits.data() + size_t(y) * size_t(r.width);
    BYTE* row = out + size_t(y) * pitch;
    for (int x = 0; x < r.width; ++x) {
      if (format == GGO_BITMAP) {
        if (in[x]) row[x >> 3] |= BYTE(0x80 >> (x & 7));
      } else {
        row[x] = BYTE((in[x] * levels + 127) / 255);
      }
    }
  }
  return size;
}

BOOL GetFontTextExtentA(HFONT f, LPCSTR text, int length, SIZE* size) {
  if (!f || !size || (!text && length > 0)) return FALSE;
  FontLibrary& lib = Library();
  std::lock_guard<std::recursive_mutex> guard(lib.lock);
  const auto* p = reinterpret_cast<const BYTE*>(text);
  LONG width = 0;
  for (int i = 0; i < length;) {
    UINT code;
    int n = NextChar(p + i, length - i, &code);
    width += RenderLocked(f, code, true).advance;
    i += n;
  }
  size->cx = width;
  size->cy = f->cell;
  return TRUE;
}

BOOL FontTextOutA(HFONT f, const GlyphTarget& t, int x, int y, LPCSTR text, int length, COLORREF colour) {
  if (!f || !t.bits || (!text && length > 0)) return FALSE;
  if (t.bytesPerPixel != 1 && t.bytesPerPixel != 3 && t.bytesPerPixel != 4) return FALSE;
  const BYTE px[4] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
  FontLibrary& lib = Library();
  std::lock_guard<std::recursive_mutex> guard(lib.lock);
  const auto* p = reinterpret_cast<const BYTE*>(text);
  long pen = x;
  for (int i = 0; i < length;) {
    UINT code;
    int n = NextChar(p + i, length - i, &code);
    i += n;
    const Rendered& r = RenderLocked(f, code, true);
    long x0 = pen + r.left;
    long y0 = long(y) + f->ascent - r.top;
    for (int gy = 0; gy < r.rows; ++gy) {
      long py = y0 + gy;
      if (py < 0 || py >= t.height) continue;
      long stored = t.bottomUp ? t.height - 1 - py : py;
      BYTE* row = t.bits + ptrdiff_t(stored) * t.pitch;
      const BYTE* in = r.bits.data() + size_t(gy) * size_t(r.width);
      for (int gx = 0; gx < r.width; ++gx) {
        long pxl = x0 + gx;
        if (!in[gx] || pxl < 0 || pxl >= t.width) continue;
        BYTE* d = row + ptrdiff_t(pxl) * t.bytesPerPixel;
        if (t.bytesPerPixel == 1)
          d[0] = px[2];
        else
          std::memcpy(d, px, size_t(t.bytesPerPixel));
      }
    }
    pen += r.advance;
  }
  return TRUE;
}

std::string GetFontFilePath(HFONT f) { return f ? f->file.path : std::string(); }

int EnumFontFamiliesExA(HDC, const LOGFONTA* filter, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
  if (!proc) return 0;
  if (filter && filter->lfCharSet != DEFAULT_CHARSET && filter->lfCharSet != SHIFTJIS_CHARSET) return 1;
  std::string wanted = filter ? FaceName(*filter) : std::string();
  int answer = 1;
  for (const glyphcfg::FaceEntry& e : glyphcfg::ListFaces()) {
    if (!wanted.empty() && wanted != e.name) continue;
    LOGFONTA lf{};
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = 3;  // stroke precision, as GDI enumerates outline faces
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = BYTE(e.fixedPitch ? (FIXED_PITCH | 0x30) : (VARIABLE_PITCH | 0x20));
    std::memcpy(lf.lfFaceName, e.name.data(), std::min<size_t>(e.name.size(), LF_FACESIZE - 1));
    TEXTMETRICA tm{};
    tm.tmHeight = 16;
    tm.tmAscent = 14;
    tm.tmDescent = 2;
    tm.tmAveCharWidth = 8;
    tm.tmMaxCharWidth = 16;
    tm.tmWeight = FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmPitchAndFamily = BYTE(TMPF_TRUETYPE | (e.fixedPitch ? 0x30 : (TMPF_FIXED_PITCH | 0x20)));
    tm.tmCharSet = SHIFTJIS_CHARSET;
    answer = proc(&lf, &tm, TRUETYPE_FONTTYPE, lParam);
    if (answer == 0) break;
  }
  return answer;
}

std::vector<std::string> ListJapaneseFaceNames(bool fixedPitchOnly) {
  std::vector<std::string> names;
  for (const glyphcfg::FaceEntry& e : glyphcfg::ListFaces())
    if (e.fixedPitch || !fixedPitchOnly) names.push_back(e.name);
  return names;
}

}  // namespace plat
