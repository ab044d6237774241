/*
 * Wraps one platform file handle, with null standing for no open file. Each operation tests for
 * that first and answers its failure value, so calls on a closed object do no harm. OpenDataFile
 * only builds a checked path and hands it to Open, and the destructor closes whatever is still
 * held.
 */
#include "app/CFileHandle.h"

#include <string>

#include "platform/text.h"

namespace zel {

CFileHandle::~CFileHandle() { Close(); }

BOOL CFileHandle::Open(LPCSTR name, int mode) {
  // Indexed by mode, so the rows must stay in the order of FileOpenMode.
  static const struct {
    DWORD access, share, disposition;
  } kModes[] = {
      {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING},
      {GENERIC_WRITE, 0, OPEN_EXISTING},
      {GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING},
      {GENERIC_WRITE, 0, CREATE_ALWAYS},
  };
  if (mode < 0 || mode > 3 || !name) return 0;
  const auto& m = kModes[mode];
  HANDLE h =
      plat::CreateFileA(name, m.access, m.share, nullptr, m.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed open is reported as INVALID_HANDLE_VALUE, not null; storing it would make the null
  // tests elsewhere take the file for open.
  if (h == INVALID_HANDLE_VALUE) return 0;
  m_hFile = h;
  return 1;
}

BOOL CFileHandle::OpenDataFile(LPCSTR folder, LPCSTR name, int mode) {
  if (!folder || !name || !plat::IsSafeDataName(name)) return 0;
  std::string path = folder;
  // Does the folder end in a separator? A trail byte 0x5C of a double-byte
  // character is not one, so walk the characters.
  bool endsWithSep = false;
  for (size_t i = 0; i < path.size(); ++i) {
    endsWithSep = path[i] == '\\' || path[i] == '/';
    if (plat::IsSjisLead(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) ++i;
  }
  // An empty folder gets no separator, which would turn the relative name into one at the root.
  if (!path.empty() && !endsWithSep) path += '\\';
  path += name;
  return Open(path.c_str(), mode);
}

int CFileHandle::Close() {
  if (m_hFile) plat::CloseHandle(m_hFile);
  m_hFile = nullptr;
  return 0;
}

DWORD CFileHandle::Read(void* buffer, DWORD count) {
  DWORD done = 0;
  if (!m_hFile || !plat::ReadFile(m_hFile, buffer, count, &done, nullptr)) return 0;
  return done;
}

DWORD CFileHandle::Write(const void* buffer, DWORD count) {
  DWORD done = 0;
  if (!m_hFile || !plat::WriteFile(m_hFile, buffer, count, &done, nullptr)) return 0;
  return done;
}

DWORD CFileHandle::GetSize() { return m_hFile ? plat::GetFileSize(m_hFile, nullptr) : 0; }

uint64_t CFileHandle::GetFullSize() {
  if (!m_hFile) return 0;
  DWORD high = 0;
  DWORD low = plat::GetFileSize(m_hFile, &high);
  // A low word of 0xFFFFFFFF is also part of real sizes, such as 0x1FFFFFFFF; a nonzero high word
  // tells those apart.
  if (low == INVALID_FILE_SIZE && high == 0) return 0;
  return (uint64_t(high) << 32) | low;
}

DWORD CFileHandle::Seek(LONG distance, DWORD method) {
  // Without a high part the distance is a signed 32-bit number, which limits a single move to just
  // under 2 GiB forward.
  return m_hFile ? plat::SetFilePointer(m_hFile, distance, nullptr, method) : INVALID_SET_FILE_POINTER;
}

BOOL CFileHandle::GetFileTime(FILETIME* creation, FILETIME* access, FILETIME* write) {
  return m_hFile ? plat::GetFileTime(m_hFile, creation, access, write) : 0;
}

BOOL CFileHandle::GetLocalFileTimes(SYSTEMTIME* creation, SYSTEMTIME* access, SYSTEMTIME* write) {
  FILETIME ft[3];
  if (!GetFileTime(&ft[0], &ft[1], &ft[2])) return 0;
  SYSTEMTIME* out[3] = {creation, access, write};
  for (int i = 0; i < 3; ++i) {
    if (!out[i]) continue;
    FILETIME local;
    // A failed conversion ends the call, but times converted before it have already been written
    // to the caller.
    if (!plat::FileTimeToLocalFileTime(&ft[i], &local) || !plat::FileTimeToSystemTime(&local, out[i]))
      return 0;
  }
  return 1;
}

}  // namespace zel
