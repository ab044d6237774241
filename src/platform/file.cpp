// File handles: open, read, write, seek, size, locks, flush, truncate.
#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_internal.h"

namespace plat {

namespace fileimpl {

FileObject::~FileObject() {
  if (fd >= 0) ::close(fd);  // also drops the share lock and the range locks
}

// Null for handles of other kinds too, such as one from FindFirstFileA, so callers need a single
// null test before using the descriptor.
FileObject* AsFile(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<FileObject*>(FindKernelObject(handle));
}

}  // namespace fileimpl

using fileimpl::AsFile;
using fileimpl::FileObject;

// The order is open, check the type, lock, truncate, then wrap. The FileObject owns the descriptor
// only from the end, so each failure after the open must close it.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void*, DWORD disposition, DWORD flagsAndAttributes,
                   HANDLE) {
  if (!name) return INVALID_HANDLE_VALUE;
  const bool rd = access & GENERIC_READ, wr = access & GENERIC_WRITE;
  // Without O_NONBLOCK, opening a pipe that has no writer would hang here before its type could be
  // checked.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // non-blocking until it is known to be a regular file
  // With neither access bit the file is opened for reading, and the sharing step below takes no
  // lock for it.
  flags |= (rd && wr) ? O_RDWR : wr ? O_WRONLY : O_RDONLY;
  bool truncate = false;
  switch (disposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT;
      // O_TRUNC is not used: it would empty the file during the open, before the lock shows
      // whether another handle has it exclusively.
      truncate = true;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!wr) return INVALID_HANDLE_VALUE;
      truncate = true;
      break;
    default:
      return INVALID_HANDLE_VALUE;
  }
  if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_SYNC;
  const bool creates = flags & O_CREAT;
  std::string path;
  if (!ResolvePath(name, creates, &path)) return INVALID_HANDLE_VALUE;
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return INVALID_HANDLE_VALUE;
  struct stat st;
  // Checks the opened descriptor, not the path, so the answer holds for this very file even if the
  // name is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Sharing: a handle that lets others read and write takes no lock; a reader
  // that lets others read shares; anything else is exclusive.
  if ((rd || wr) && (share & (FILE_SHARE_READ | FILE_SHARE_WRITE)) != (FILE_SHARE_READ | FILE_SHARE_WRITE)) {
    // Two readers that share reading both get LOCK_SH and coexist; a writer that shares only
    // reading asks for LOCK_EX and is refused while they are open. An flock belongs to the open
    // file, so handles within this process conflict as well.
    int op = (!wr && (share & FILE_SHARE_READ)) ? LOCK_SH : LOCK_EX;
    while (flock(fd, op | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) {  // a sharing violation
        ::close(fd);
        return INVALID_HANDLE_VALUE;
      }
      break;  // the file system has no flock: go on without it
    }
  }
  if (truncate && ftruncate(fd, 0) != 0) {
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  FileObject* f = new FileObject;
  f->fd = fd;
  f->canWrite = wr;
  // The base-class pointer is handed out, because the lookup yields a KernelObject and AsFile
  // casts down from there.
  return static_cast<KernelObject*>(f);
}

// The count is cleared first, so a bad handle or buffer leaves 0, while an error midway reports
// the bytes already read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, void*) {
  if (read) *read = 0;
  FileObject* f = AsFile(file);
  if (!f || (!buffer && toRead)) return FALSE;
  DWORD done = 0;
  while (done < toRead) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, toRead - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (read) *read = done;
      return FALSE;
    }
    // The end of the file is a success: asking for 16 bytes with 10 left gives TRUE and a count of
    // 10.
    if (n == 0) break;
    done += DWORD(n);
  }
  if (read) *read = done;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, void*) {
  if (written) *written = 0;
  FileObject* f = AsFile(file);
  if (!f || (!buffer && toWrite)) return FALSE;
  DWORD done = 0;
  while (done < toWrite) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, toWrite - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure; otherwise the loop could spin without progress.
    if (n <= 0) {
      if (written) *written = done;
      return FALSE;
    }
    done += DWORD(n);
  }
  if (written) *written = done;
  return TRUE;
}

// Works out and checks the absolute target before moving, so a refused request leaves the position
// as it was.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  FileObject* f = AsFile(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  // The casts through uint32_t keep a negative low half from spilling into the high half: high -1
  // with low -10 joins to -10. Without a high half, the distance is simply sign-extended.
  int64_t dist = distanceHigh ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                              : int64_t(distance);
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = ::lseek(f->fd, 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st;
    base = fstat(f->fd, &st) == 0 ? int64_t(st.st_size) : -1;
  } else if (method != FILE_BEGIN) {
    return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) return INVALID_SET_FILE_POINTER;
  // Only a positive distance can overflow, since the base is not negative here.
  if ((dist > 0 && base > INT64_MAX - dist)) return INVALID_SET_FILE_POINTER;
  int64_t target = base + dist;
  if (target < 0) return INVALID_SET_FILE_POINTER;
  // With no place for a high half, a position of 0xFFFFFFFF would look like the failure answer and
  // a larger one would be cut.
  if (!distanceHigh && target >= int64_t(INVALID_SET_FILE_POINTER)) return INVALID_SET_FILE_POINTER;
  if (::lseek(f->fd, off_t(target), SEEK_SET) < 0) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = LONG(uint64_t(target) >> 32);
  return DWORD(uint64_t(target) & 0xFFFFFFFFu);
}

// A file of 5 GiB answers high 1 and low 0x40000000; without sizeHigh the caller sees only the low
// part.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  FileObject* f = AsFile(file);
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) {
    if (sizeHigh) *sizeHigh = 0;
    return INVALID_FILE_SIZE;
  }
  uint64_t size = uint64_t(st.st_size);
  if (sizeHigh) *sizeHigh = DWORD(size >> 32);
  return DWORD(size & 0xFFFFFFFFu);
}

namespace {

BOOL RangeLock(HANDLE file, DWORD offLow, DWORD offHigh, DWORD lenLow, DWORD lenHigh, bool lock) {
  FileObject* f = AsFile(file);
  if (!f) return FALSE;
  uint64_t off = (uint64_t(offHigh) << 32) | offLow, len = (uint64_t(lenHigh) << 32) | lenLow;
  if (len == 0) return TRUE;  // fcntl would read 0 as "to the end of the file"
  // File offsets are signed, so the end of the range must fit in 63 bits. Subtracting keeps the
  // test itself from overflowing.
  if (off > uint64_t(INT64_MAX) || len > uint64_t(INT64_MAX) - off) return FALSE;
  // Zeroing matters: Linux requires l_pid to be 0 for these locks.
  struct flock fl = {};
  // A handle open for reading only can hold only a read lock; it still keeps
  // writers out.
  fl.l_type = short(!lock ? F_UNLCK : f->canWrite ? F_WRLCK : F_RDLCK);
  fl.l_whence = SEEK_SET;
  fl.l_start = off_t(off);
  fl.l_len = off_t(len);
  // A conflict fails at once instead of waiting. These locks belong to the open file, so closing
  // another handle to the same file does not release them.
  while (fcntl(f->fd, F_OFD_SETLK, &fl) != 0) {
    if (errno != EINTR) return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  return RangeLock(file, offsetLow, offsetHigh, lengthLow, lengthHigh, true);
}

BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  return RangeLock(file, offsetLow, offsetHigh, lengthLow, lengthHigh, false);
}

BOOL FlushFileBuffers(HANDLE file) {
  FileObject* f = AsFile(file);
  return f && fsync(f->fd) == 0;
}

// The position itself does not move. Past the old end, the added part reads as zeros.
BOOL SetEndOfFile(HANDLE file) {
  FileObject* f = AsFile(file);
  if (!f) return FALSE;
  off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
  return pos >= 0 && ftruncate(f->fd, pos) == 0;
}

}  // namespace plat
