// The name window: the picture "namewnd1.abm" drawn behind the speaker's name
// at (window x + 21, window y); its size is the name box in which names are
// centred. The game object loads it once at start-up.
#pragma once

#include <vector>

#include "app/common.h"
#include "platform/gdi.h"
#include "scene/CellPicture.h"

namespace zel {

class CBuffer;

constexpr int kNameWndDefaultWidth = 156;  // the name box without a name window
constexpr int kNameWndDefaultHeight = 40;
constexpr int kNameBoxOffsetX = 21;  // the name box lies this far right of the window
class CNameWnd {
 public:
  static constexpr const char* kFileName = "namewnd1.abm";

  CNameWnd();
  ~CNameWnd();
  CNameWnd(const CNameWnd&) = delete;
  CNameWnd& operator=(const CNameWnd&) = delete;

  // Attaches the target view to the screen's pixels and loads the picture;
  // messages are owned by window. Without the file nothing is loaded, silently.
  void Init(HWND window, BYTE* screenPixels, int width, int height, int bitCount);
  // Re-attaches the target view (when it exists).
  void SetTarget(BYTE* pixels, int width, int height, int bitCount);
  // Blends the whole picture onto the target at (x + 21, y): 1, or 0 when the
  // target or the picture is missing.
  int Draw(int x, int y);

  bool HasPicture() const { return m_pPicture != nullptr; }
  // The information header's width and |height| (0 before a load).
  int GetWidth() const { return m_InfoHeader.biWidth; }
  int GetHeight() const { return m_InfoHeader.biHeight < 0 ? -m_InfoHeader.biHeight : m_InfoHeader.biHeight; }
  const CBuffer* GetPicture() const { return m_pPicture; }

 private:
  CBuffer* m_pTarget = nullptr;
  CBuffer* m_pPicture = nullptr;
  BITMAPFILEHEADER m_FileHeader{};
  BITMAPINFOHEADER m_InfoHeader{};
};

}  // namespace zel
