// Accumulates the changed area of DisplayScreen and presents it once.
#pragma once

#include "app/common.h"

namespace zel {

class CDirtyRect {
 public:
  CDirtyRect() = default;
  // The first area sets both rectangles; later ones are united with them.
  // Areas of no width or height are ignored.
  void Add(int dx, int dy, int sx, int sy, int width, int height);
  // Presents the united area when one was added, through the screens'
  // PresentRect(dx, dy, sx, sy, w, h, dc).
  void Flush();

  BOOL IsValid() const { return m_bValid; }
  const RECT& GetDest() const { return m_rcDest; }
  const RECT& GetSource() const { return m_rcSource; }

 private:
  RECT m_rcDest = {0, 0, 0, 0};
  RECT m_rcSource = {0, 0, 0, 0};
  BOOL m_bValid = 0;
};

// UnionRect with the Windows rules: an empty rectangle (width or height <= 0)
// adds nothing; the union of two empty ones is empty (all zero). FALSE when empty.
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* r);

}  // namespace zel
