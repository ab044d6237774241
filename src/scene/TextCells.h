// The text cells: the pictures "msgcell1.bmp" (the brightness dialog's filter
// picture) and "namecell1.bmp" (only its size is used: the area the name plate
// repairs). The game object loads each once at start-up.
#pragma once

#include <vector>

#include "app/common.h"
#include "platform/gdi.h"

namespace zel {

class CBuffer;

// The cell file read whole: the loose file with its extension replaced by
// ".dat" (raw), else the archive entry of the name, else the archive's ".dat"
// entry unpacked. False when none exists.
bool ReadCellFile(const char* name, std::vector<BYTE>* out);
// Converts a cell BMP (8 bits through its palette, or 24 bits; bottom-up for a
// positive height) into the 32-bit picture, which has the file's size. False
// for other bit counts and for pixel rows that do not lie inside the file.
bool LoadCellBitmap(const BYTE* file, size_t size, CBuffer* picture);

class CTextCell {
 public:
  CTextCell();
  ~CTextCell();
  CTextCell(const CTextCell&) = delete;
  CTextCell& operator=(const CTextCell&) = delete;

  void Init(HWND window, BYTE* screenPixels, int width, int height, int bitCount, const char* pictureName);
  void SetTarget(BYTE* pixels, int width, int height, int bitCount);
  // With the picture placed at (x, y), blends its part under rect (inclusive,
  // in target coordinates) onto the target with a constant alpha: 1, or 0 when
  // the target or the picture is missing.
  int BltRect(int x, int y, const RECT* rect, int alpha);

  int IsLoaded() const { return m_nLoaded; }
  int GetWidth() const { return m_InfoHeader.biWidth; }
  int GetHeight() const { return m_InfoHeader.biHeight < 0 ? -m_InfoHeader.biHeight : m_InfoHeader.biHeight; }
  const CBuffer* GetPicture() const { return m_pPicture; }

 private:
  CBuffer* m_pTarget = nullptr;
  CBuffer* m_pPicture = nullptr;
  BITMAPFILEHEADER m_FileHeader{};
  BITMAPINFOHEADER m_InfoHeader{};
  int m_nLoaded = 0;
};

}  // namespace zel
