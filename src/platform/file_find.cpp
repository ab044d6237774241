// Finding files, attributes, folders, moving, deletion and disk space.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/text.h"

namespace plat {
namespace {

using fileimpl::ResolveUtf8;

// The names are a snapshot taken by FindFirstFileA; next is the index of the first name not yet
// tried.
struct FindObject : KernelObject {
  std::string folder;              // UTF-8, resolved
  std::vector<std::string> names;  // UTF-8, sorted
  size_t next = 0;
};

// Bytes outside A-Z stay as they are, so the bytes of UTF-8 characters beyond ASCII must match
// exactly.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Windows wildcards over bytes: '*' any run, '?' one byte; ASCII case folds.
bool WildMatch(const char* p, const char* s) {
  // Remembers only the latest '*' and where its run may end. On a mismatch that run grows by one
  // byte and matching restarts after the star: "*.dat" on "a.b.dat" fails at 'b' after the first
  // dot, then succeeds from the second. A match cannot need an earlier star to grow again.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '*') {
      star = p++;
      resume = s;
    } else if (*p == '?' || (*p && Fold(*p) == Fold(*s))) {
      ++p;
      ++s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

FILETIME ToFileTime(const struct timespec& t) {
  // 11644473600 is the number of seconds from 1601 to 1970, so Unix time 0 becomes
  // 116444736000000000 ticks.
  uint64_t ticks = uint64_t(int64_t(t.tv_sec) + 11644473600) * 10000000ull + uint64_t(t.tv_nsec) / 100;
  return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}

// A write bit for owner, group or others is enough to count as writable; whether this process may
// write is not tested.
DWORD Attributes(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return (st.st_mode & 0222) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

// False when the entry has gone or is a link to nothing; callers then move to the next name.
// Clearing the record leaves a folder's size at 0.
bool Fill(const std::string& folder, const std::string& name, WIN32_FIND_DATAA* data) {
  struct stat st;
  if (stat((folder + "/" + name).c_str(), &st) != 0) return false;
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = Attributes(st);
  data->ftCreationTime = ToFileTime(st.st_mtim);
  data->ftLastAccessTime = ToFileTime(st.st_atim);
  data->ftLastWriteTime = ToFileTime(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    data->nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    data->nFileSizeLow = DWORD(uint64_t(st.st_size) & 0xFFFFFFFFu);
  }
  std::string cp = Utf8ToCp932(name);
  // Longer names are cut; the last byte stays 0 from the clearing above, so the name is
  // terminated.
  std::strncpy(data->cFileName, cp.c_str(), MAX_PATH - 1);
  return true;
}

// On success path holds the resolved name as well, which callers go on to use for deleting or
// renaming.
bool StatResolved(LPCSTR name, std::string* path, struct stat* st) {
  return name && ResolvePath(name, false, path) && stat(path->c_str(), st) == 0;
}

}  // namespace

// Both a wildcard and a plain name fill the same queue, from which the first entry that can be
// read is returned.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
  if (!pattern || !data) return INVALID_HANDLE_VALUE;
  std::string utf8 = PathToUtf8(pattern);
  size_t slash = utf8.rfind('/');
  std::string last = slash == std::string::npos ? utf8 : utf8.substr(slash + 1);
  // The slash is kept, so a pattern in the root gives "/" and only a pattern without a folder
  // gives an empty string.
  std::string dir = slash == std::string::npos ? std::string() : utf8.substr(0, slash + 1);
  if (last.empty()) return INVALID_HANDLE_VALUE;  // "folder\" finds nothing, as on Windows
  auto* find = new FindObject;
  if (last.find_first_of("*?") != std::string::npos) {
    // On Windows "*.*" also finds names without a dot; taken literally, it would demand one.
    if (last == "*.*") last = "*";
    if (!ResolveUtf8(dir.empty() ? std::string(".") : dir, false, &find->folder)) {
      delete find;
      return INVALID_HANDLE_VALUE;
    }
    if (DIR* d = opendir(find->folder.c_str())) {
      while (dirent* e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        if (WildMatch(last.c_str(), e->d_name)) find->names.push_back(e->d_name);
      }
      closedir(d);
    }
    // readdir promises no order; sorting makes each listing of the same folder repeatable.
    std::sort(find->names.begin(), find->names.end());
  } else {
    std::string path;
    // The root is excluded because it has no last component to report as a name.
    if (ResolveUtf8(utf8, false, &path) && path != "/") {
      size_t cut = path.rfind('/');
      find->folder = cut == 0 ? std::string("/") : path.substr(0, cut);
      find->names.push_back(path.substr(cut + 1));
    }
  }
  // Names that vanished since the listing are skipped. If none is left the object is freed, so the
  // caller has nothing to close.
  while (find->next < find->names.size()) {
    if (Fill(find->folder, find->names[find->next++], data)) return static_cast<KernelObject*>(find);
  }
  delete find;
  return INVALID_HANDLE_VALUE;
}

// At the end of the list the search stays open; the caller still has to call FindClose.
BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !data) return FALSE;
  auto* find = dynamic_cast<FindObject*>(FindKernelObject(handle));
  if (!find) return FALSE;
  while (find->next < find->names.size()) {
    if (Fill(find->folder, find->names[find->next++], data)) return TRUE;
  }
  return FALSE;
}

// The type check keeps a handle from CreateFileA from being closed through this call.
BOOL FindClose(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  if (!dynamic_cast<FindObject*>(FindKernelObject(handle))) return FALSE;
  return CloseHandle(handle);
}

DWORD GetFileAttributesA(LPCSTR name) {
  std::string path;
  struct stat st;
  return StatResolved(name, &path, &st) ? Attributes(st) : INVALID_FILE_ATTRIBUTES;
}

BOOL CreateDirectoryA(LPCSTR name, void*) {
  std::string path;
  if (!name || !ResolvePath(name, true, &path)) return FALSE;
  struct stat st;
  // lstat does not follow links, so even a link to nothing counts as an existing name.
  if (lstat(path.c_str(), &st) == 0) return FALSE;  // exists, in this or another letter case
  return mkdir(path.c_str(), 0755) == 0;
}

BOOL DeleteFileA(LPCSTR name) {
  std::string path;
  struct stat st;
  // The folder test follows links, but unlink removes the link itself and leaves its target.
  if (!StatResolved(name, &path, &st) || S_ISDIR(st.st_mode)) return FALSE;
  return unlink(path.c_str()) == 0;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
  if ((flags & ~MOVEFILE_REPLACE_EXISTING) != 0) return FALSE;
  std::string from, to;
  struct stat st;
  if (!StatResolved(existing, &from, &st) || S_ISDIR(st.st_mode)) return FALSE;
  if (!target || !ResolvePath(target, true, &to)) return FALSE;
  // Must come before the existence test, which would refuse the source as an already existing
  // target.
  if (to == from) return TRUE;
  if (lstat(to.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || !(flags & MOVEFILE_REPLACE_EXISTING)))
    return FALSE;
  // Replaces the target in one step. It fails between different file systems, as nothing is copied
  // here.
  return ::rename(from.c_str(), to.c_str()) == 0;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters) {
  std::string path;
  if (root) {
    if (fileimpl::IsDriveRoot(PathToUtf8(root))) return FALSE;
    if (!ResolvePath(root, false, &path)) return FALSE;
  } else {
    path = GetGameFolder();
  }
  struct statvfs vfs;
  if (statvfs(path.c_str(), &vfs) != 0) return FALSE;
  // statvfs counts blocks in units of f_frsize; f_bsize is used only when that is 0.
  uint64_t cluster = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  if (cluster == 0) return FALSE;
  // A 4096-byte cluster is reported as 8 sectors of 512; a size that 512 does not divide becomes
  // one sector of the whole cluster.
  DWORD bps = (cluster % 512 == 0) ? 512 : DWORD(cluster);
  // Counts beyond 32 bits stop at the maximum instead of wrapping to a small number.
  auto clamp = [](uint64_t v) { return DWORD(std::min<uint64_t>(v, 0xFFFFFFFFu)); };
  if (sectorsPerCluster) *sectorsPerCluster = DWORD(cluster / bps);
  if (bytesPerSector) *bytesPerSector = bps;
  // f_bavail leaves out blocks reserved for the superuser, so it is what an ordinary program can
  // fill.
  if (freeClusters) *freeClusters = clamp(vfs.f_bavail);
  if (totalClusters) *totalClusters = clamp(vfs.f_blocks);
  return TRUE;
}

UINT GetDriveTypeA(LPCSTR root) {
  if (!root) return DRIVE_FIXED;
  if (fileimpl::IsDriveRoot(PathToUtf8(root))) return DRIVE_NO_ROOT_DIR;
  std::string path;
  struct stat st;
  return (StatResolved(root, &path, &st) && S_ISDIR(st.st_mode)) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

}  // namespace plat
