// One file handle with the engine's four open modes.
#pragma once

#include <cstdint>

#include "app/common.h"
#include "platform/file.h"

namespace zel {

enum FileOpenMode : int {
  FILE_MODE_READ = 0,       // GENERIC_READ, share read, OPEN_EXISTING
  FILE_MODE_WRITE = 1,      // GENERIC_WRITE, no sharing, OPEN_EXISTING
  FILE_MODE_READWRITE = 2,  // read and write, no sharing, OPEN_EXISTING
  FILE_MODE_CREATE = 3,     // GENERIC_WRITE, no sharing, CREATE_ALWAYS (truncates)
};

class CFileHandle {
 public:
  CFileHandle() = default;
  ~CFileHandle();
  CFileHandle(const CFileHandle&) = delete;
  CFileHandle& operator=(const CFileHandle&) = delete;

  // 1 when the file opened; otherwise the handle stays 0 and the answer is 0.
  // A mode above 3 answers 0 at once. Open only a handle that holds no file.
  BOOL Open(LPCSTR name, int mode);
  // For a name that comes from data: folder + '\' + name, refused (0, as a
  // missing file) when the name is absolute or has a ".." component.
  BOOL OpenDataFile(LPCSTR folder, LPCSTR name, int mode);
  // Closes when open; answers 0.
  int Close();
  // Bytes read or written; a read stops short only at the end of the file.
  // 0 on failure.
  DWORD Read(void* buffer, DWORD count);
  DWORD Write(const void* buffer, DWORD count);
  // The low 32 bits of the size (the game's files are far below 4 GiB).
  DWORD GetSize();
  // The whole size, 0 when no file is open.
  uint64_t GetFullSize();
  // The new position; INVALID_SET_FILE_POINTER (0xFFFFFFFF) on failure.
  DWORD Seek(LONG distance, DWORD method);
  BOOL GetFileTime(FILETIME* creation, FILETIME* access, FILETIME* write);
  // Each requested time (null pointers are skipped) as a local SYSTEMTIME.
  BOOL GetLocalFileTimes(SYSTEMTIME* creation, SYSTEMTIME* access, SYSTEMTIME* write);

  HANDLE GetHandle() const { return m_hFile; }
  BOOL IsOpen() const { return m_hFile != nullptr; }

 private:
  HANDLE m_hFile = nullptr;  // 0 when no file is open, never INVALID_HANDLE_VALUE
};

}  // namespace zel
