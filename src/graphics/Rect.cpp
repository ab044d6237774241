/*
 * Computes the overlap and the bounding box of two rectangles.
 */
#include "graphics/Rect.h"

#include <algorithm>

#include "app/CDirtyRect.h"

namespace zel {

// All four edges are worked out before storing, so a or b may be this rectangle. Edges that merely
// touch, right 10 against left 10, count as empty.
BOOL CRect::Intersect(const RECT& a, const RECT& b) {
  const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
  const int r = std::min(a.right, b.right), btm = std::min(a.bottom, b.bottom);
  if (l >= r || t >= btm) {
    SetEmpty();
    return FALSE;
  }
  SetFields(l, t, r, btm);
  return TRUE;
}

BOOL CRect::Union(const RECT& a, const RECT& b) {
  // Both may be this rectangle itself.
  const RECT ca = a, cb = b;
  return UnionRect(this, &ca, &cb);
}

}  // namespace zel
