/*
 * Finds a cell's BMP bytes, checks them and converts them into a 32-bit picture that can be
 * blended onto a target. ReadCellFile tries three sources in turn, and LoadCellBitmap copies the
 * pixels only after the header, the sizes and the row range have passed. CTextCell ties the two
 * together: Init attaches the target, reads the file, has the picture made from its headers and
 * then fills it. BltRect does nothing until both target and picture exist, so Init comes first.
 */
#include "scene/TextCells.h"

#include <string>

#include "app/CArc.h"
#include "app/HuffDecode.h"
#include "graphics/BmpDecoder.h"
#include "graphics/Buffer.h"
#include "platform/msgbox.h"
#include "scene/CellPicture.h"
#include "scene/SceneLinks.h"

namespace zel {

namespace {

const char kSurfaceFailed[] = "セル Surface の作成に失敗しました。";
const char kReadFailed[] = "セルＢＭＰデータの読み込みに失敗しました。";
const char kDefaultCaption[] = "メッセージ";

constexpr DWORD kMaxCellFileBytes = 64u << 20;

// Only a dot after the last path separator counts as an extension: "msgcell1.bmp" becomes
// "msgcell1.dat", while "a.b\cell" keeps its folder and becomes "a.b\cell.dat".
std::string WithDatExtension(const char* name) {
  std::string s = name;
  size_t sep = s.find_last_of("\\/");
  size_t dot = s.rfind('.');
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) s.erase(dot);
  return s + ".dat";
}

}  // namespace

bool ReadCellFile(const char* name, std::vector<BYTE>* out) {
  out->clear();
  const std::string dat = WithDatExtension(name);
  // 1. The loose ".dat" file, as it is.
  if (ReadLooseGrpFile(dat.c_str(), out)) return true;
  // A failed attempt may have left bytes behind, so the buffer is emptied before the next source
  // is tried.
  out->clear();
  // 2. The archive entry of the name itself.
  if (ReadArchivedGrpFile(name, out)) return true;
  out->clear();
  CArc* arc = Scene().GetGrpArchive();
  if (!arc) return false;
  // 3. The archive's ".dat" entry, unpacked.
  int size = arc->GetEntrySize(dat.c_str());
  // The size is checked before it becomes an allocation: zero, negative values and anything above
  // 64 << 20 = 67108864 bytes end the read. The unpacked size gets the same check below.
  if (size <= 0 || DWORD(size) > kMaxCellFileBytes) return false;
  std::vector<BYTE> packed(static_cast<size_t>(size));
  if (arc->ReadEntry(dat.c_str(), packed.data(), DWORD(size)) != size) return false;
  int unpacked = HuffDecodedSize(packed.data(), DWORD(size));
  if (unpacked <= 0 || DWORD(unpacked) > kMaxCellFileBytes) return false;
  out->resize(size_t(unpacked));
  if (HuffDecode(out->data(), DWORD(unpacked), packed.data(), DWORD(size)) != unpacked) {
    out->clear();
    return false;
  }
  return true;
}

bool LoadCellBitmap(const BYTE* file, size_t size, CBuffer* picture) {
  PictureHeader hdr;
  if (!ReadPictureHeader(file, size, &hdr) || !picture->GetBits()) return false;
  if (hdr.wBitCount != 8 && hdr.wBitCount != 24) return false;
  // The loop below writes as many rows and columns as the header names, so the picture must have
  // exactly that size.
  if (hdr.lWidth != picture->GetWidth() || hdr.lAbsHeight != picture->GetHeight()) return false;
  const int bpp = hdr.wBitCount / 8;
  PictureHeader rows = hdr;
  // 8-bit rows lie at the file header's pixel offset, 24-bit rows right after the headers.
  if (bpp == 3) rows.dwOffBits = kPictureHeaderSize;
  if (!BmpRowsFit(rows, size, bpp)) return false;
  if (bpp == 1 && size < kPaletteOffset + 1024) return false;
  const size_t rowBytes = BmpRowBytes(hdr.lWidth, bpp);
  const BYTE* palette = file + kPaletteOffset;
  for (LONG y = 0; y < hdr.lAbsHeight; ++y) {
    // A positive height means the bottom row is stored first: with 3 rows, y = 0 reads stored row
    // 2 and y = 2 reads row 0.
    LONG stored = hdr.lHeight > 0 ? hdr.lAbsHeight - 1 - y : y;
    const BYTE* src = file + rows.dwOffBits + rowBytes * size_t(stored);
    BYTE* dst = picture->GetBits() + picture->GetPixelOffset(0, y);
    for (LONG x = 0; x < hdr.lWidth; ++x, dst += 4) {
      // Palette entries are 4 bytes wide and 24-bit pixels 3; either way the first three bytes are
      // copied and the picture's fourth byte is left alone.
      const BYTE* c = bpp == 1 ? palette + 4 * src[x] : src + 3 * x;
      dst[0] = c[0];
      dst[1] = c[1];
      dst[2] = c[2];
    }
  }
  return true;
}

CTextCell::CTextCell() = default;

// The cell owns both buffer objects, but the target's pixels come from the caller.
CTextCell::~CTextCell() {
  FreeCellPicture(m_pPicture);
  delete m_pTarget;
}

void CTextCell::Init(HWND window, BYTE* screenPixels, int width, int height, int bitCount,
                     const char* pictureName) {
  if (!m_pTarget) m_pTarget = new CBuffer;
  AttachCellTarget(m_pTarget, screenPixels, width, height, bitCount);

  std::vector<BYTE> file;
  if (!ReadCellFile(pictureName, &file) ||
      !MakeCellPicture(window, file, kSurfaceFailed, &m_FileHeader, &m_InfoHeader, &m_pPicture))
    return;
  if (LoadCellBitmap(file.data(), file.size(), m_pPicture))
    m_nLoaded = 1;
  else
    plat::MessageBoxA(window, kReadFailed, kDefaultCaption, MB_OK);
}

void CTextCell::SetTarget(BYTE* pixels, int width, int height, int bitCount) {
  if (m_pTarget) AttachCellTarget(m_pTarget, pixels, width, height, bitCount);
}

int CTextCell::BltRect(int x, int y, const RECT* rect, int alpha) {
  if (!m_pTarget || !m_pPicture || !rect) return 0;
  // Offset of the rectangle inside the picture: a picture at x = 100 and a left edge of 110 give
  // sx = 10. Both edges are inclusive, hence the + 1 in the sizes.
  const int sx = rect->left - x, sy = rect->top - y;
  // The blend cuts the rectangle to the picture and to the target on every side.
  if (sx >= 0 && sy >= 0)
    m_pTarget->BlendConst(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1,
                          *m_pPicture, sx, sy, alpha);
  return 1;
}

}  // namespace zel
