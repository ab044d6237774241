// Read-only access to one resource archive (.PKA): the header and whole index
// are read once when opened; entries are found by name without regard to ASCII
// letter case and read whole into a caller's buffer, in pieces of the chunk size.
//
// Archives are outside data: every size and offset is checked against the file
// and the caller's buffer, a short read fails, and a failed Open closes the file
// and drops the index, so that every search then answers -1.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "app/CFileHandle.h"
#include "app/common.h"

namespace zel {

constexpr DWORD ARC_HEADER_SIZE = 273;
constexpr DWORD ARC_ENTRY_SIZE = 40;
constexpr DWORD ARC_NAME_SIZE = 32;
constexpr DWORD ARC_DEFAULT_CHUNK = 32768;

class CArc {
 public:
  CArc() = default;
  virtual ~CArc();
  CArc(const CArc&) = delete;
  CArc& operator=(const CArc&) = delete;

  // 1 when the header and the whole index were read, else 0 (file closed,
  // index and path dropped). With queryDrive, the chunk size is first taken
  // from the drive of the path's first character.
  virtual BOOL Open(LPCSTR path, int queryDrive);
  // Opens the stored path again, keeping header and index; 0 when no path is
  // stored or the file does not open.
  virtual BOOL Reopen();
  // Closes the file; the index, header and path stay. Answers 1.
  virtual BOOL Close();
  // Reads count bytes from the current position in chunk-sized pieces: count,
  // or -1 for count 0, no open file, or a read that ends early.
  virtual int ReadChunked(void* buffer, DWORD count);
  virtual int GetEntryCount();
  // The entry's index or -1 (also when no file is open).
  virtual int FindEntry(LPCSTR name);
  // The entry's size, or -1 when it is missing or does not lie within the file.
  virtual int GetEntrySize(LPCSTR name);
  // Reads the entry whole into buffer: its size, or -1 when it is missing,
  // empty, larger than capacity or reaches past the end of the file.
  virtual int ReadEntry(LPCSTR name, void* buffer, DWORD capacity);
  // The chunk size becomes the drive's bytes per sector: answers it, or 0
  // (chunk unchanged) on failure. Linux has no drive letters: always 0.
  virtual DWORD SetChunkFromDrive(char letter);

  // Copies entry index's name (at most 32 bytes, terminated) into out of
  // outSize bytes; 0 when the index is out of range.
  BOOL GetEntryName(int index, char* out, DWORD outSize);

  void SetChunkSize(DWORD chunk) { m_dwChunk = chunk; }
  DWORD GetChunkSize() const { return m_dwChunk; }
  BOOL IsOpen() const { return m_pFile != nullptr; }
  const std::string& GetPath() const { return m_strPath; }

 protected:
  // One piece of a chunked read (a seam for tests that watch the pieces).
  virtual DWORD ReadPiece(void* buffer, DWORD count);

 private:
  struct Entry {
    const char* name;  // 32 bytes inside the index, not necessarily terminated
    DWORD offset;
    DWORD size;
  };
  Entry GetEntry(int index) const;
  int FindEntryLocked(LPCSTR name);
  // True when the entry lies within the file and below 2 GiB.
  bool EntryInFile(const Entry& e) const;
  void Drop();

  std::recursive_mutex m_lock;  // the voice archive is closed by a sound thread
  DWORD m_dwDataBase = 0;
  DWORD m_dwIndexSize = 0;
  CFileHandle* m_pFile = nullptr;
  BYTE* m_pIndex = nullptr;  // index-size bytes from the process heap, kept while closed
  int m_nLastHit = -1;
  DWORD m_dwChunk = 0;  // 0 means 32768
  std::string m_strPath;
  uint64_t m_qwFileSize = 0;
};

}  // namespace zel
