#include "app/CDirtyRect.h"

#include <cassert>

namespace zel {

// The screens present through this (defined with the virtual screens).
void PresentRect(int dx, int dy, int sx, int sy, int w, int h, HDC dc);

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out) return FALSE;
  const bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *out = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (ea) {
    *out = *b;
  } else if (eb) {
    *out = *a;
  } else {
    *out = RECT{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
                a->right > b->right ? a->right : b->right, a->bottom > b->bottom ? a->bottom : b->bottom};
  }
  return TRUE;
}

void CDirtyRect::Add(int dx, int dy, int sx, int sy, int width, int height) {
  const RECT dst = {dx, dy, dx + width, dy + height};
  const RECT src = {sx, sy, sx + width, sy + height};
  if (!m_bValid) {
    m_rcDest = dst;
    m_rcSource = src;
    m_bValid = 1;
    return;
  }
  // The two rectangles are united separately; that presents the right area
  // only while every area has the same offset from source to destination,
  // which holds for every caller (they present in place).
  assert(IsRectEmpty(&dst) || IsRectEmpty(&m_rcDest) ||
         (dx - sx == m_rcDest.left - m_rcSource.left && dy - sy == m_rcDest.top - m_rcSource.top));
  UnionRect(&m_rcDest, &m_rcDest, &dst);
  UnionRect(&m_rcSource, &m_rcSource, &src);
}

void CDirtyRect::Flush() {
  if (m_bValid != 1) return;
  PresentRect(m_rcDest.left, m_rcDest.top, m_rcSource.left, m_rcSource.top, m_rcDest.right - m_rcDest.left,
              m_rcDest.bottom - m_rcDest.top, nullptr);
}

}  // namespace zel
