/*
 * Turns game-folder paths into UTF-8 paths on disk, then compares them or starts them as child
 * processes. Each path first goes through Existing, whose empty string means "not there", and the
 * later steps test for that. SpawnProgram checks the program and its folder before Spawn builds
 * the posix_spawn request.
 */
#include "platform/process_spawn.h"

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"

extern char** environ;

namespace plat {
namespace {

// The UTF-8 path of an existing file or folder, or "".
std::string Existing(LPCSTR path) {
  std::string utf8;
  if (!path || !*path || !ResolvePath(path, false, &utf8)) return std::string();
  struct stat st;
  if (stat(utf8.c_str(), &st) != 0) return std::string();
  return utf8;
}

std::string Canonical(const std::string& utf8) {
  char buf[PATH_MAX];
  if (!realpath(utf8.c_str(), buf)) return std::string();
  return buf;
}

// Keeps a '/' only when the last byte kept is not one: "a//b///c" becomes "a/b/c".
std::string SqueezeSeparators(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
  return out;
}

// The file type is tested as well because X_OK on a folder only means it may be searched.
bool IsRegularExecutableUtf8(const std::string& utf8) {
  struct stat st;
  return !utf8.empty() && stat(utf8.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(utf8.c_str(), X_OK) == 0;
}

bool Spawn(const char* file, char* const argv[], const char* directory, bool searchPath, int* pid) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  bool ok = true;
  // The folder change happens in the child alone; this process keeps its working directory.
  if (directory && *directory) ok = posix_spawn_file_actions_addchdir_np(&actions, directory) == 0;
  pid_t child = 0;
  if (ok) {
    int rc = searchPath ? posix_spawnp(&child, file, &actions, nullptr, argv, environ)
                        : posix_spawn(&child, file, &actions, nullptr, argv, environ);
    ok = rc == 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (ok && pid) *pid = int(child);
  return ok;
}

}  // namespace

bool IsRegularExecutable(LPCSTR path) { return IsRegularExecutableUtf8(Existing(path)); }

bool IsSamePath(LPCSTR a, LPCSTR b) {
  if (!a || !b) return false;
  std::string ea = Existing(a), eb = Existing(b);
  // Canonical paths follow links, so two different spellings of one file compare equal here.
  if (!ea.empty() && !eb.empty()) {
    std::string ca = Canonical(ea), cb = Canonical(eb);
    if (!ca.empty() && !cb.empty()) return ca == cb;
  }
  return SqueezeSeparators(PathToUtf8(a)) == SqueezeSeparators(PathToUtf8(b));
}

bool SpawnProgram(LPCSTR path, LPCSTR directory, int* pid) {
  std::string program = Existing(path);
  if (!IsRegularExecutableUtf8(program)) return false;
  std::string folder;
  if (directory && *directory) {
    folder = Existing(directory);
    struct stat st;
    if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  } else {
    size_t cut = program.find_last_of('/');
    // For "/tool" the cut is 0, and one character is kept so that the folder is "/" and not empty,
    // which Spawn would take as no folder change.
    folder = cut == std::string::npos ? std::string(".") : program.substr(0, cut ? cut : 1);
  }
  // argv takes writable strings, so the path is copied into a buffer with its own terminator.
  std::vector<char> arg0(program.begin(), program.end());
  arg0.push_back(0);
  char* argv[] = {arg0.data(), nullptr};
  return Spawn(program.c_str(), argv, folder.c_str(), false, pid);
}

}  // namespace plat
