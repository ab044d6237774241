/*
 * Loads one picture and blends it onto a view of the caller's pixels. Init attaches that view and
 * fills the picture, Draw blends the one onto the other and returns 0 until both exist, and
 * SetTarget only moves a view that Init has already made.
 */
#include "scene/NameWindow.h"

#include "graphics/AbmDecoder.h"
#include "graphics/Buffer.h"
#include "platform/msgbox.h"

namespace zel {

namespace {

const char kSurfaceFailed[] = "NameWnd Surface の作成に失敗しました。";
const char kReadFailed[] = "名前ウインドウデータの読み込みに失敗しました。";
const char kDefaultCaption[] = "メッセージ";

}  // namespace

CNameWnd::CNameWnd() = default;

CNameWnd::~CNameWnd() {
  FreeCellPicture(m_pPicture);
  delete m_pTarget;
}

void CNameWnd::Init(HWND window, BYTE* screenPixels, int width, int height, int bitCount) {
  // The view is made once, so a second Init re-attaches the same object.
  if (!m_pTarget) m_pTarget = new CBuffer;
  AttachCellTarget(m_pTarget, screenPixels, width, height, bitCount);

  std::vector<BYTE> file;
  if (!ReadGrpFileWhole(kFileName, &file) ||
      !MakeCellPicture(window, file, kSurfaceFailed, &m_FileHeader, &m_InfoHeader, &m_pPicture))
    return;
  // A damaged picture is decoded as far as it goes.
  if (!DecodeAbm(file.data(), file.size(), m_pPicture))
    plat::MessageBoxA(window, kReadFailed, kDefaultCaption, MB_OK);
}

void CNameWnd::SetTarget(BYTE* pixels, int width, int height, int bitCount) {
  if (m_pTarget) AttachCellTarget(m_pTarget, pixels, width, height, bitCount);
}

int CNameWnd::Draw(int x, int y) {
  if (!m_pTarget || !m_pPicture || !m_pTarget->GetBits()) return 0;
  m_pTarget->AlphaBlt(x + kNameBoxOffsetX, y, m_pPicture->GetWidth(), m_pPicture->GetHeight(), *m_pPicture, 0,
                      0);
  return 1;
}

}  // namespace zel
