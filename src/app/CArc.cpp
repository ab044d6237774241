/*
 * Open reads the header and then the index into one heap block, which stays in memory while the
 * file is closed and opened again. A lookup by name scans that index, checks the entry's range
 * against the file size, seeks to the data base plus offset and reads in pieces. The public calls
 * that use the file or the index take the same lock; it is recursive because they call each other
 * while holding it.
 */
#include "app/CArc.h"

#include <climits>
#include <cstring>

#include "platform/heap.h"

namespace zel {
namespace {

constexpr uint64_t kPositionLimit = 0x7FFFFFFFull;  // seeks are signed 32-bit

DWORD Get32(const BYTE* p) {
  return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

int FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// The cheap first look: the first two bytes, as signed characters, are equal
// or both shifted by the ASCII case distance.
bool PreFilter(const char* n, const char* e) {
  const int n0 = static_cast<signed char>(n[0]);
  // An empty name has nothing after its terminator, so n[1] is not read then.
  const int n1 = n0 ? static_cast<signed char>(n[1]) : 0;
  const int e0 = static_cast<signed char>(e[0]), e1 = static_cast<signed char>(e[1]);
  // "ab" passes against "AB" because both bytes differ by 32; "aB" does not, since only its first
  // byte is shifted, and is left to the unfiltered passes of FindEntryLocked.
  return (n0 == e0 && n1 == e1) || (n0 == e0 + 32 && n1 == e1 + 32) || (n0 == e0 - 32 && n1 == e1 - 32);
}

// Case-insensitive comparison of a terminated name with an entry name of at
// most 32 bytes (a name without a terminator ends after its 32 bytes).
bool NameMatches(const char* n, const char* e) {
  for (DWORD i = 0; i < ARC_NAME_SIZE; ++i) {
    // A terminator in only one of the names is a mismatch here, so n is not read past its end.
    if (FoldAscii(static_cast<unsigned char>(n[i])) != FoldAscii(static_cast<unsigned char>(e[i])))
      return false;
    if (n[i] == 0) return true;
  }
  return n[ARC_NAME_SIZE] == 0;
}

}  // namespace

CArc::~CArc() { Drop(); }

// Resets everything but the chunk size, which Open may have set just before. The caller holds the
// lock, except in the destructor.
void CArc::Drop() {
  delete m_pFile;
  m_pFile = nullptr;
  if (m_pIndex) plat::HeapFree(plat::GetProcessHeap(), 0, m_pIndex);
  m_pIndex = nullptr;
  m_dwIndexSize = 0;
  m_dwDataBase = 0;
  m_nLastHit = -1;
  m_qwFileSize = 0;
  m_strPath.clear();
}

BOOL CArc::Open(LPCSTR path, int queryDrive) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (queryDrive && path) SetChunkFromDrive(path[0]);
  Drop();
  if (!path) return 0;
  CFileHandle* file = new CFileHandle;
  if (!file->Open(path, FILE_MODE_READ)) {
    delete file;
    return 0;
  }
  m_pFile = file;
  m_strPath = path;
  m_qwFileSize = file->GetFullSize();
  BYTE header[ARC_HEADER_SIZE];
  if (file->Read(header, ARC_HEADER_SIZE) != ARC_HEADER_SIZE) {
    Drop();
    return 0;
  }
  // The data base is taken as it stands; EntryInFile checks it together with each entry's offset.
  m_dwDataBase = Get32(header + 4);
  const DWORD indexSize = Get32(header + 8);
  // The index must lie within the file; a damaged size never asks for more.
  if (indexSize == 0 || ARC_HEADER_SIZE + uint64_t(indexSize) > m_qwFileSize) {
    Drop();
    return 0;
  }
  m_pIndex = static_cast<BYTE*>(plat::HeapAlloc(plat::GetProcessHeap(), 0, indexSize));
  // The header read left the position at byte 273, where the index begins, so no seek is needed.
  if (!m_pIndex || ReadChunked(m_pIndex, indexSize) != int(indexSize)) {
    Drop();
    return 0;
  }
  m_dwIndexSize = indexSize;
  m_nLastHit = -1;
  return 1;
}

BOOL CArc::Reopen() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_strPath.empty()) return 0;
  // The old handle goes first, so a failed reopen leaves the archive closed, with index and path
  // kept for another try.
  delete m_pFile;
  m_pFile = nullptr;
  CFileHandle* file = new CFileHandle;
  if (!file->Open(m_strPath.c_str(), FILE_MODE_READ)) {
    delete file;
    return 0;
  }
  m_pFile = file;
  m_qwFileSize = file->GetFullSize();
  return 1;
}

// Afterwards names and the entry count can still be asked for, but searches answer -1 until Reopen
// succeeds.
BOOL CArc::Close() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  delete m_pFile;
  m_pFile = nullptr;
  return 1;
}

DWORD CArc::ReadPiece(void* buffer, DWORD count) { return m_pFile->Read(buffer, count); }

int CArc::ReadChunked(void* buffer, DWORD count) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (count == 0 || !buffer || !m_pFile || count > DWORD(INT_MAX)) return -1;
  const DWORD piece = m_dwChunk ? m_dwChunk : ARC_DEFAULT_CHUNK;
  BYTE* p = static_cast<BYTE*>(buffer);
  for (DWORD done = 0; done < count;) {
    // 70000 bytes at the default chunk are read as 32768, 32768 and 4464.
    const DWORD want = count - done < piece ? count - done : piece;
    if (ReadPiece(p + done, want) != want) return -1;  // the file ended early
    done += want;
  }
  return int(count);
}

int CArc::GetEntryCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // The division drops an incomplete last record: an index of 100 bytes has 2 entries.
  return int(m_dwIndexSize / ARC_ENTRY_SIZE);
}

// The caller must have checked the index and that m_pIndex is set. The name points into the index
// block and is valid only until Drop.
CArc::Entry CArc::GetEntry(int index) const {
  const BYTE* rec = m_pIndex + size_t(index) * ARC_ENTRY_SIZE;
  return Entry{reinterpret_cast<const char*>(rec), Get32(rec + 32), Get32(rec + 36)};
}

bool CArc::EntryInFile(const Entry& e) const {
  // Added in 64 bits, so a large data base and offset cannot wrap round to a small position.
  const uint64_t start = uint64_t(m_dwDataBase) + e.offset;
  return start <= kPositionLimit && e.size <= kPositionLimit && start + e.size <= m_qwFileSize;
}

int CArc::FindEntryLocked(LPCSTR name) {
  if (!m_pFile || !m_pIndex || !name) return -1;
  const int count = int(m_dwIndexSize / ARC_ENTRY_SIZE);
  const int start = (m_nLastHit >= 0 && m_nLastHit < count) ? m_nLastHit : -1;
  // Counting from 0, passes 0 and 1 use the prefilter and passes 2 and 3 compare in full; 0 and 2
  // start at the last hit and are skipped when there is none. A prefiltered match therefore wins
  // over an earlier entry that matches only in full.
  for (int pass = 0; pass < 4; ++pass) {
    const bool filtered = pass < 2;
    const int from = (pass % 2 == 0) ? start : 0;  // passes 1 and 3 start at the last hit
    if (from < 0) continue;
    for (int i = from; i < count; ++i) {
      const char* e = GetEntry(i).name;
      if ((!filtered || PreFilter(name, e)) && NameMatches(name, e)) {
        m_nLastHit = i;
        return i;
      }
    }
  }
  m_nLastHit = -1;
  return -1;
}

int CArc::FindEntry(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return FindEntryLocked(name);
}

int CArc::GetEntrySize(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const int i = FindEntryLocked(name);
  if (i < 0) return -1;
  const Entry e = GetEntry(i);
  // The size fits an int because EntryInFile limits it. An entry of size 0 can answer 0 here,
  // although ReadEntry refuses it.
  return EntryInFile(e) ? int(e.size) : -1;
}

int CArc::ReadEntry(LPCSTR name, void* buffer, DWORD capacity) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const int i = FindEntryLocked(name);
  if (i < 0) return -1;
  const Entry e = GetEntry(i);
  if (e.size == 0 || e.size > capacity || !buffer || !EntryInFile(e)) return -1;
  const DWORD pos = m_dwDataBase + e.offset;  // below 2 GiB, checked above
  // As pos is at most 0x7FFFFFFF it cannot equal INVALID_SET_FILE_POINTER, so this one comparison
  // also catches a failed seek.
  if (m_pFile->Seek(LONG(pos), FILE_BEGIN) != pos) return -1;
  return ReadChunked(buffer, e.size);
}

DWORD CArc::SetChunkFromDrive(char letter) {
  const char root[4] = {letter, ':', '\\', 0};
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!plat::GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters) ||
      sectorsPerCluster == 65535)
    return 0;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_dwChunk = bytesPerSector;
  return bytesPerSector;
}

BOOL CArc::GetEntryName(int index, char* out, DWORD outSize) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // A negative index becomes a huge unsigned number and fails the same range test. Refusing
  // outSize 0 keeps outSize - 1 below from wrapping.
  if (unsigned(index) >= m_dwIndexSize / ARC_ENTRY_SIZE || !m_pIndex || !out || outSize == 0) return 0;
  const char* name = GetEntry(index).name;
  DWORD len = DWORD(strnlen(name, ARC_NAME_SIZE));
  if (len > outSize - 1) len = outSize - 1;
  std::memcpy(out, name, len);
  out[len] = 0;
  return 1;
}

}  // namespace zel
