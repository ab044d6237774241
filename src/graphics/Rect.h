// CRect: a thin wrapper over RECT (left, top, right, bottom; right and bottom
// exclusive) for the dirty-rectangle code.
#pragma once

#include "app/common.h"

namespace zel {

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}

  // SetRect and SetFields store the four values; CopyFrom copies them.
  void Set(int l, int t, int r, int b) { SetFields(l, t, r, b); }
  void SetFields(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void CopyFrom(int l, int t, int r, int b) { SetFields(l, t, r, b); }
  void SetEmpty() { SetFields(0, 0, 0, 0); }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // IntersectRect: the common part of a and b; all zero and FALSE when they
  // share no pixel.
  BOOL Intersect(const RECT& a, const RECT& b);
  // UnionRect: the smallest rectangle holding both; an empty one adds nothing.
  BOOL Union(const RECT& a, const RECT& b);
};

}  // namespace zel
