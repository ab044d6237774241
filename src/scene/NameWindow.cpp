#include "scene/NameWindow.h"

#include <cstring>
#include <string>

#include "app/AppBase.h"
#include "app/CArc.h"
#include "app/CFileHandle.h"
#include "graphics/AbmDecoder.h"
#include "graphics/Buffer.h"
#include "graphics/ImageLoader.h"
#include "platform/msgbox.h"
#include "scene/SceneLinks.h"

namespace zel {

namespace {

const char kSurfaceFailed[] = "NameWnd Surface の作成に失敗しました。";
const char kReadFailed[] = "名前ウインドウデータの読み込みに失敗しました。";
const char kDefaultCaption[] = "メッセージ";

// Whole pictures of the name window and cells stay far below this.
constexpr DWORD kMaxGrpFileBytes = 64u << 20;

std::string GrpPath(const char* name) {
  const char* dir = GetImageLoaderEnv().pszProgramDir;
  std::string path = dir && dir[0] ? std::string(dir) + "\\" : std::string();
  return path + "grp\\" + name;
}

bool ReadLoose(const char* name, std::vector<BYTE>* out) {
  CFileHandle file;
  if (!file.Open(GrpPath(name).c_str(), FILE_MODE_READ)) return false;
  uint64_t size = file.GetFullSize();
  if (size == 0 || size > kMaxGrpFileBytes) return false;
  out->resize(size_t(size));
  return file.Read(out->data(), DWORD(size)) == DWORD(size);
}

bool ReadArchived(const char* name, std::vector<BYTE>* out) {
  CArc* arc = Scene().GetGrpArchive();
  if (!arc) return false;
  int size = arc->GetEntrySize(name);
  if (size <= 0 || DWORD(size) > kMaxGrpFileBytes) return false;
  out->resize(size_t(size));
  return arc->ReadEntry(name, out->data(), DWORD(size)) == size;
}

}  // namespace

bool ReadGrpFileWhole(const char* name, std::vector<BYTE>* out) {
  out->clear();
  if (ReadLoose(name, out)) return true;
  out->clear();
  if (ReadArchived(name, out)) return true;
  out->clear();
  return false;
}

CNameWnd::CNameWnd() = default;

CNameWnd::~CNameWnd() {
  if (m_pPicture) m_pPicture->Destroy();
  delete m_pPicture;
  delete m_pTarget;
}

void CNameWnd::Init(HWND window, BYTE* screenPixels, int width, int height, int bitCount) {
  if (!m_pTarget) m_pTarget = new CBuffer;
  m_pTarget->Attach(width, height, bitCount, screenPixels);
  m_pTarget->SetMmxFlagPtr(GetApp()->GetMmxFlagPtr());

  std::vector<BYTE> file;
  if (!ReadGrpFileWhole(kFileName, &file) || file.size() < sizeof m_FileHeader + sizeof m_InfoHeader) return;
  std::memcpy(&m_FileHeader, file.data(), sizeof m_FileHeader);
  std::memcpy(&m_InfoHeader, file.data() + sizeof m_FileHeader, sizeof m_InfoHeader);

  const int w = GetWidth(), h = GetHeight();
  CBuffer* picture = new CBuffer;
  if (w <= 0 || h <= 0 || w > kMaxCellPictureSide || h > kMaxCellPictureSide ||
      picture->Create(window, w, h, 32, CBuffer::CREATE_HEAP, GetApp()->GetMmxFlagPtr(), 0) != 0) {
    delete picture;
    plat::MessageBoxA(window, kSurfaceFailed, kSurfaceFailed, MB_OK);
    return;
  }
  if (m_pPicture) {
    m_pPicture->Destroy();
    delete m_pPicture;
  }
  m_pPicture = picture;
  // A damaged picture is decoded as far as it goes.
  if (!DecodeAbm(file.data(), file.size(), m_pPicture))
    plat::MessageBoxA(window, kReadFailed, kDefaultCaption, MB_OK);
}

void CNameWnd::SetTarget(BYTE* pixels, int width, int height, int bitCount) {
  if (!m_pTarget) return;
  m_pTarget->Attach(width, height, bitCount, pixels);
  m_pTarget->SetMmxFlagPtr(GetApp()->GetMmxFlagPtr());
}

int CNameWnd::Draw(int x, int y) {
  if (!m_pTarget || !m_pPicture || !m_pTarget->GetBits()) return 0;
  m_pTarget->AlphaBlt(x + kNameBoxOffsetX, y, m_pPicture->GetWidth(), m_pPicture->GetHeight(), *m_pPicture, 0,
                      0);
  return 1;
}

}  // namespace zel
