/*
 * Fetches picture files as raw bytes and allocates the 32-bit buffer that their bitmap headers
 * call for; no pixels are decoded here. A loose file is tried before the archive entry, so it
 * overrides an entry of the same name. MakeCellPicture then takes those bytes and swaps the
 * caller's picture only once the new buffer exists.
 */
#include "scene/CellPicture.h"

#include <cstring>
#include <string>

#include "app/AppBase.h"
#include "app/CArc.h"
#include "app/CFileHandle.h"
#include "graphics/Buffer.h"
#include "graphics/ImageLoader.h"
#include "platform/msgbox.h"
#include "scene/SceneLinks.h"

namespace zel {

namespace {

// Whole pictures of the name window and cells stay far below this.
constexpr DWORD kMaxGrpFileBytes = 64u << 20;

// Without a program folder the path is relative, "grp\name", and depends on the current directory.
std::string GrpPath(const char* name) {
  const char* dir = GetImageLoaderEnv().pszProgramDir;
  std::string path = dir && dir[0] ? std::string(dir) + "\\" : std::string();
  return path + "grp\\" + name;
}

}  // namespace

bool ReadLooseGrpFile(const char* name, std::vector<BYTE>* out) {
  CFileHandle file;
  if (!file.Open(GrpPath(name).c_str(), FILE_MODE_READ)) return false;
  uint64_t size = file.GetFullSize();
  if (size == 0 || size > kMaxGrpFileBytes) return false;
  out->resize(size_t(size));
  // A short read fails but leaves out at full size with partial content; ReadGrpFileWhole clears
  // it before going on.
  return file.Read(out->data(), DWORD(size)) == DWORD(size);
}

bool ReadArchivedGrpFile(const char* name, std::vector<BYTE>* out) {
  CArc* arc = Scene().GetGrpArchive();
  if (!arc) return false;
  int size = arc->GetEntrySize(name);
  // The sign is tested before the cast, which would turn -1 into 4294967295.
  if (size <= 0 || DWORD(size) > kMaxGrpFileBytes) return false;
  out->resize(size_t(size));
  return arc->ReadEntry(name, out->data(), DWORD(size)) == size;
}

bool ReadGrpFileWhole(const char* name, std::vector<BYTE>* out) {
  out->clear();
  if (ReadLooseGrpFile(name, out)) return true;
  out->clear();
  if (ReadArchivedGrpFile(name, out)) return true;
  out->clear();
  return false;
}

void AttachCellTarget(CBuffer* target, BYTE* pixels, int width, int height, int bitCount) {
  target->Attach(width, height, bitCount, pixels);
  target->SetMmxFlagPtr(GetApp()->GetMmxFlagPtr());
}

bool MakeCellPicture(HWND window, const std::vector<BYTE>& file, const char* surfaceFailed,
                     BITMAPFILEHEADER* fileHeader, BITMAPINFOHEADER* infoHeader, CBuffer** picture) {
  if (file.size() < sizeof *fileHeader + sizeof *infoHeader) return false;
  // Copied out because the byte block need not be aligned for these structs. Both headers are
  // overwritten even when the size is refused below, so after a failure they may not match the
  // picture that was kept.
  std::memcpy(fileHeader, file.data(), sizeof *fileHeader);
  std::memcpy(infoHeader, file.data() + sizeof *fileHeader, sizeof *infoHeader);

  const int64_t w = infoHeader->biWidth;
  // A negative height marks a top-down bitmap. It is widened before the negation because
  // -2147483648 has no positive 32-bit counterpart.
  const int64_t h = infoHeader->biHeight < 0 ? -int64_t(infoHeader->biHeight) : infoHeader->biHeight;
  CBuffer* made = new CBuffer;
  if (w <= 0 || h <= 0 || w > kMaxCellPictureSide || h > kMaxCellPictureSide ||
      made->Create(window, int(w), int(h), 32, CBuffer::CREATE_HEAP, GetApp()->GetMmxFlagPtr(), 0) != 0) {
    delete made;
    plat::MessageBoxA(window, surfaceFailed, surfaceFailed, MB_OK);
    return false;
  }
  // Freed only now that the replacement is ready, so *picture must be null or a live picture on
  // entry.
  FreeCellPicture(*picture);
  *picture = made;
  return true;
}

void FreeCellPicture(CBuffer* picture) {
  if (picture) picture->Destroy();
  delete picture;
}

}  // namespace zel
