// The game folder, path conversion and case-insensitive resolution.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/file.h"
#include "platform/file_internal.h"
#include "platform/text.h"

namespace plat {
namespace {

// Process-wide state of the file layer.
struct GameFolderState {
  // Guards the three strings below. std::mutex is not recursive, so the helpers ending in Locked
  // expect the caller to hold it already, and code that holds it must not call GetGameFolder.
  std::mutex lock;
  std::string folder;       // UTF-8, absolute, no trailing '/' (except the root)
  std::string folderCp932;  // the same as CP932 with '\'
  std::string exeName;      // UTF-8
};

// A function-local static is built on first use, so a call made during static initialisation does
// not depend on the order of source files.
GameFolderState& State() {
  static GameFolderState s;
  return s;
}

std::string ToCp932Path(const std::string& utf8) {
  std::string s = Utf8ToCp932(utf8);
  for (char& c : s)
    if (c == '/') c = '\\';  // a CP932 trail byte is never '/', so this is safe
  return s;
}

// Sets both spellings together so that they cannot drift apart. The root becomes an empty CP932
// string because GetModuleFileNameA adds its own separator: an empty folder and "zel" give "\zel"
// with one backslash.
void SetFolderLocked(GameFolderState& s, const std::string& folder) {
  s.folder = folder;
  s.folderCp932 = folder == "/" ? std::string() : ToCp932Path(folder);
}

// Fills in only what is still empty, so values set earlier survive. The functions that read the
// state call this first, under the lock.
void EnsureDefaultsLocked(GameFolderState& s) {
  if (s.folder.empty()) {
    char buf[PATH_MAX];
    SetFolderLocked(s, getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/"));
  }
  if (s.exeName.empty()) {
    char buf[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, size_t(n)) : std::string("zel");
    size_t slash = exe.rfind('/');
    s.exeName = slash == std::string::npos ? exe : exe.substr(slash + 1);
  }
}

bool IsSep(unsigned char c) { return c == '\\' || c == '/'; }

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

bool SetGameFolder(const std::string& utf8) {
  char buf[PATH_MAX];
  // realpath fails for a path that does not exist and otherwise gives an absolute path without a
  // trailing '/', which is the form the folder field requires. On failure the previous folder
  // stays in force.
  if (utf8.empty() || !realpath(utf8.c_str(), buf)) return false;
  struct stat st;
  if (stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  GameFolderState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  SetFolderLocked(s, buf);
  return true;
}

std::string GetGameFolder() {
  GameFolderState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureDefaultsLocked(s);
  return s.folder;
}

void SetExecutableName(const std::string& utf8) {
  GameFolderState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // An empty name makes EnsureDefaultsLocked derive the name from the running program again.
  s.exeName = utf8;
}

DWORD GetModuleFileNameA(HINSTANCE, LPSTR buffer, DWORD size) {
  std::string path;
  {
    GameFolderState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    EnsureDefaultsLocked(s);
    path = s.folderCp932 + "\\" + ToCp932Path(s.exeName);
  }
  if (!buffer || size == 0) return 0;
  // An equal length is already too long, because the NUL needs a byte. A 10-byte path with size 10
  // stores 9 bytes and the NUL and returns 10; a 9-byte path fits and returns 9.
  if (path.size() >= size) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = 0;
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return DWORD(path.size());
}

// Looks at the text alone and never touches the disk. Only a whole ".." component is refused:
// "a\..\b" fails while "a..b" passes.
bool IsSafeDataName(std::string_view name) {
  if (name.empty() || IsSep(name[0])) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive
  size_t start = 0;
  // Runs one step past the last byte so that the final component, which no separator ends, is
  // checked too.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSep(name[i])) {
      if (name.substr(start, i - start) == "..") return false;
      start = i + 1;
    } else if (IsSjisLead(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
      ++i;  // the trail byte may be 0x5C and is not a separator
    }
  }
  return true;
}

std::string PathToUtf8(std::string_view cp932) {
  std::string prefix, prefixUtf8;
  {
    GameFolderState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    EnsureDefaultsLocked(s);
    // Copied out so that the comparison and conversion below run without the lock.
    prefix = s.folderCp932;
    prefixUtf8 = s.folder == "/" ? std::string() : s.folder;
  }
  std::string head;
  // The game folder may hold characters CP932 lacks: its CP932 form maps back
  // to its exact spelling.
  if (!prefix.empty() && cp932.size() >= prefix.size() &&
      (cp932.size() == prefix.size() || IsSep(cp932[prefix.size()]))) {
    bool same = true;
    for (size_t i = 0; i < prefix.size() && same; ++i)
      same = Fold(static_cast<unsigned char>(cp932[i])) == Fold(static_cast<unsigned char>(prefix[i]));
    if (same) {
      head = prefixUtf8;
      cp932.remove_prefix(prefix.size());
    }
  }
  // Conversion has to come before the separators are replaced, since in CP932 the byte 0x5C can be
  // the second half of a character.
  std::string rest = Cp932ToUtf8(cp932);
  for (char& c : rest)
    if (c == '\\') c = '/';  // after conversion every backslash is a separator
  return head + rest;
}

bool ResolvePath(std::string_view cp932, bool forCreate, std::string* utf8) {
  return fileimpl::ResolveUtf8(PathToUtf8(cp932), forCreate, utf8);
}

namespace fileimpl {

bool FoldEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IsDriveRoot(const std::string& path) {
  // Setting bit 32 lowers an ASCII capital ('C', 0x43, becomes 'c', 0x63). "C:data" does not
  // match, because its third character is not a separator.
  return path.size() >= 2 && path[1] == ':' && ((path[0] | 32) >= 'a' && (path[0] | 32) <= 'z') &&
         (path.size() == 2 || IsSep(path[2]));
}

bool SplitComponents(const std::string& utf8, std::vector<std::string>* parts) {
  parts->clear();
  size_t start = 0;
  for (size_t i = 0; i <= utf8.size(); ++i) {
    if (i == utf8.size() || utf8[i] == '/') {
      // "a//b/./c" gives a, b, c. When ".." ends the scan, the components before it remain in
      // parts.
      std::string c = utf8.substr(start, i - start);
      start = i + 1;
      if (c.empty() || c == ".") continue;
      if (c == "..") return false;
      parts->push_back(c);
    }
  }
  return true;
}

bool ResolveUtf8(const std::string& utf8, bool forCreate, std::string* out) {
  if (utf8.empty() || IsDriveRoot(utf8)) return false;
  std::string full = utf8[0] == '/' ? utf8 : GetGameFolder() + "/" + utf8;
  std::vector<std::string> parts;
  if (!SplitComponents(full, &parts)) return false;
  std::string exact;
  for (const std::string& p : parts) exact += "/" + p;
  if (exact.empty()) exact = "/";
  struct stat st;
  if (stat(exact.c_str(), &st) == 0) {  // the common case: spelled as stored
    *out = exact;
    return true;
  }
  // The exact spelling failed, so walk down from the root and settle one component at a time. cur
  // holds the part already resolved, and out stays untouched unless the walk succeeds.
  std::string cur;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::string candidate = cur + "/" + parts[i];
    // An exact match wins over a folded one. lstat does not follow links, so a link whose target
    // is missing still counts as present.
    if (lstat(candidate.c_str(), &st) == 0) {
      cur = candidate;
      continue;
    }
    std::string best;
    if (DIR* d = opendir(cur.empty() ? "/" : cur.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Several entries may differ only in case. Taking the smallest name by byte order makes
        // the choice independent of the order readdir returns: "DATA" beats "Data".
        if (FoldEqual(name, parts[i]) && (best.empty() || name < best)) best = name;
      }
      closedir(d);
    }
    if (!best.empty()) {
      cur += "/" + best;
    } else if (last && forCreate) {
      // Only the final name may be missing, and it keeps the caller's spelling. A missing
      // directory fails even with forCreate.
      cur = candidate;
    } else {
      return false;
    }
  }
  *out = cur.empty() ? std::string("/") : cur;
  return true;
}

}  // namespace fileimpl
}  // namespace plat
