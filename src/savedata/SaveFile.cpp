/*
 * Reads and writes whole files through the platform's file calls, taking each one exclusively and
 * locking its bytes during the transfer. A write fills "<path>.tmp" beside the target, closes it
 * and then renames it over the target, so each error exit before the rename leaves the old file
 * alone. Reads separate a missing file from an unreadable one, and LoadWholeSaveFile relies on
 * this: only a missing file is created afresh.
 */
#include "savedata/SaveFile.h"

#include "platform/file.h"
#include "platform/msgbox.h"

namespace zel {
namespace {

// Puts the finished temporary file in the target's place in one step, so that
// the target is always either the old file or the complete new one.
bool ReplaceWithTemporary(const std::string& temporary, const std::string& target) {
  // Without the replace flag the move fails as soon as a target exists, which is the case for each
  // save after the first.
  return plat::MoveFileExA(temporary.c_str(), target.c_str(), plat::MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool WriteAll(HANDLE file, const void* data, size_t size) {
  const BYTE* p = static_cast<const BYTE*>(data);
  while (size) {
    // WriteFile counts in DWORDs, so a large block goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes three writes of 1, 1 and 0.5 GiB.
    DWORD chunk = size > 0x40000000u ? 0x40000000u : DWORD(size), written = 0;
    if (!plat::WriteFile(file, p, chunk, &written, nullptr) || written != chunk) return false;
    p += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace

std::string SaveFolderFile(const char* programDir, const char* name) {
  std::string path = programDir ? programDir : "";
  path += "\\save\\";
  path += name;
  return path;
}

SaveReadResult ReadSaveFile(const char* path, size_t maxBytes, std::vector<BYTE>* out, DWORD* fileSize) {
  out->clear();
  if (fileSize) *fileSize = 0;
  HANDLE file = plat::CreateFileA(path, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING,
                                  plat::FILE_ATTRIBUTE_NORMAL, nullptr);
  // A file that is there but cannot be opened, for example because another handle holds it, must
  // not be reported missing, or the caller would write fresh content over it.
  if (file == INVALID_HANDLE_VALUE)
    return plat::GetFileAttributesA(path) == plat::INVALID_FILE_ATTRIBUTES ? SAVE_READ_MISSING
                                                                           : SAVE_READ_FAILED;

  DWORD high = 0;
  DWORD size = plat::GetFileSize(file, &high);
  // A nonzero high half means 4 GiB or more, which the DWORD size cannot express.
  bool ok = high == 0 && size != plat::INVALID_FILE_SIZE;
  ok = ok && (size == 0 || plat::LockFile(file, 0, 0, size, 0));
  if (ok) {
    size_t want = size < maxBytes ? size : maxBytes;
    out->resize(want);
    DWORD got = 0;
    ok = want == 0 || (plat::ReadFile(file, out->data(), DWORD(want), &got, nullptr) && got == want);
    if (size) plat::UnlockFile(file, 0, 0, size, 0);
  }
  plat::CloseHandle(file);
  if (!ok) {
    out->clear();
    return SAVE_READ_FAILED;
  }
  if (fileSize) *fileSize = size;
  return SAVE_READ_OK;
}

int LoadWholeSaveFile(const char* path, size_t maxBytes, bool (*take)(const BYTE* data, size_t size),
                      const void* fresh, size_t freshSize) {
  std::vector<BYTE> bytes;
  DWORD fileSize = 0;
  switch (ReadSaveFile(path, maxBytes, &bytes, &fileSize)) {
    case SAVE_READ_OK:
      // The bytes stop at maxBytes, so only fileSize shows that there was more: with a limit of
      // 100, a file of 150 bytes is refused without calling take.
      return fileSize <= maxBytes && take(bytes.data(), bytes.size()) ? 1 : 0;
    case SAVE_READ_MISSING:
      return WriteSaveFile(path, fresh, freshSize);
    case SAVE_READ_FAILED:
      break;
  }
  return 0;
}

bool SaveFileExists(const char* path) {
  DWORD attributes = plat::GetFileAttributesA(path);
  return attributes != plat::INVALID_FILE_ATTRIBUTES && !(attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

int WriteSaveFile(const char* path, const void* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  std::string temporary = std::string(path) + ".tmp";
  HANDLE file = plat::CreateFileA(temporary.c_str(), plat::GENERIC_WRITE, 0, nullptr, plat::CREATE_ALWAYS,
                                  plat::FILE_ATTRIBUTE_NORMAL | plat::FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  bool ok = size == 0 || plat::LockFile(file, 0, 0, DWORD(size), 0);
  if (ok) {
    // The file pointer stands after the last byte written, so SetEndOfFile ends the file exactly
    // there.
    ok = WriteAll(file, data, size) && plat::FlushFileBuffers(file) && plat::SetEndOfFile(file);
    if (size) plat::UnlockFile(file, 0, 0, DWORD(size), 0);
  }
  // CloseHandle comes first in the condition so that it runs after a failure too; the handle
  // shares nothing, so the rename and the delete need it closed.
  ok = plat::CloseHandle(file) && ok;
  if (ok) ok = ReplaceWithTemporary(temporary, path);
  if (!ok) plat::DeleteFileA(temporary.c_str());
  return ok ? 1 : 0;
}

void SaveDataMessage(const char* text, const char* caption) {
  plat::MessageBoxA(nullptr, text, caption, MB_OK);
}

}  // namespace zel
