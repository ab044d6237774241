/*
 * Opens a web address or a document from the game folder in the desktop's own program.
 * CheckShellTarget sorts the text into one of the two or refuses it, and ShellOpen passes on only
 * what it accepted. The opener is the installed function, or with none installed a recorder that
 * adds to a log and tells an observer. The log and observer share one lock; the opener is an
 * atomic pointer.
 */
#include "platform/shell.h"

#include <limits.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/file.h"
#include "platform/text.h"

extern char** environ;

namespace plat {
namespace {

// Kinds of file that desktops hand to a program launcher, an installer or an
// interpreter instead of a viewer.
constexpr std::string_view kRunnableExtensions[] = {
    "desktop", "sh",  "bash", "csh",     "zsh",        "ksh",         "fish",     "command", "exe", "com",
    "bat",     "cmd", "msi",  "scr",     "pif",        "lnk",         "url",      "jar",     "py",  "pyc",
    "pyw",     "pl",  "rb",   "php",     "js",         "jse",         "vbs",      "vbe",     "wsf", "wsh",
    "ps1",     "reg", "hta",  "cpl",     "dll",        "so",          "appimage", "run",     "bin", "deb",
    "rpm",     "apk", "snap", "flatpak", "flatpakref", "application", "x86_64",   "elf",
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Only `s` is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != prefix[i]) return false;
  return true;
}

bool CheckAddress(std::string_view s, ShellTarget* out) {
  size_t rest;
  // `rest` is the scheme's length, the position where the host must begin.
  if (StartsWithNoCase(s, "http://"))
    rest = 7;
  else if (StartsWithNoCase(s, "https://"))
    rest = 8;
  else
    return false;
  if (rest >= s.size() || s[rest] == '/') return false;  // no host
  // Blanks and control characters refuse the address; bytes from 0x80 up pass and are converted
  // from CP932.
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  out->isAddress = true;
  out->argument = Cp932ToUtf8(s);
  out->record = out->argument;
  return true;
}

bool IsRunnableKind(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/a.d/readme" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext;
  for (char c : path.substr(dot + 1)) ext += Lower(c);
  for (std::string_view k : kRunnableExtensions)
    if (ext == k) return true;
  return false;
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return std::string();
  return buffer;
}

bool CheckDocument(std::string_view s, ShellTarget* out) {
  if (!IsSafeDataName(s)) return false;
  std::string resolved;
  if (!ResolvePath(s, false, &resolved)) return false;
  // Links are followed to where they lead, which must still be inside the folder.
  std::string root = RealPath(GetGameFolder());
  std::string real = RealPath(resolved);
  if (root.empty() || real.empty()) return false;
  // The closing slash makes the comparison stop at a folder boundary, so with root "/games/zel"
  // the file "/games/zel2/a.txt" is outside.
  if (root != "/") root += '/';
  if (real.size() <= root.size() || real.compare(0, root.size(), root) != 0) return false;
  struct stat st;
  if (stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // An execute bit for the owner, group or others is enough to refuse the file.
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return false;
  if (access(real.c_str(), R_OK) != 0) return false;
  // Tests the path after links are followed, so a link "notes.txt" that leads to "run.sh" is
  // judged as "sh".
  if (IsRunnableKind(real)) return false;
  out->isAddress = false;
  out->argument = real;
  // The record is relative to the folder: "/games/zel/doc/a.txt" becomes "doc/a.txt".
  out->record = real.substr(root.size());
  return true;
}

struct ShellLog {
  std::mutex lock;
  std::vector<std::string> records;
  ShellObserver observer = nullptr;
};

ShellLog& Log() {
  static ShellLog* log = new ShellLog;
  return *log;
}

bool RecordingOpen(const ShellTarget& target) {
  ShellObserver observer;
  {
    std::lock_guard<std::mutex> guard(Log().lock);
    Log().records.push_back(target.record);
    observer = Log().observer;
  }
  // Called after the lock is released, so the observer may read or clear the log without deadlock.
  if (observer) observer(target.record);
  return true;
}

std::atomic<ShellOpenFn> g_impl{nullptr};

}  // namespace

bool CheckShellTarget(const char* targetCp932, ShellTarget* out) {
  if (!targetCp932 || !*targetCp932) return false;
  std::string_view s(targetCp932);
  // Filled locally first, so a refused target leaves *out unchanged.
  ShellTarget t;
  if (!CheckAddress(s, &t) && !CheckDocument(s, &t)) return false;
  *out = std::move(t);
  return true;
}

ShellOpenResult ShellOpen(const char* targetCp932) {
  ShellTarget target;
  if (!CheckShellTarget(targetCp932, &target)) return SHELL_REFUSED;
  ShellOpenFn fn = g_impl.load();
  bool started = fn ? fn(target) : RecordingOpen(target);
  return started ? SHELL_OPENED : SHELL_FAILED;
}

void SetShellOpenImpl(ShellOpenFn fn) { g_impl.store(fn); }

bool DesktopShellOpen(const ShellTarget& target) {
  std::string program = "xdg-open";
  // argv takes writable strings, hence the local copies. The target is passed as one argument,
  // with no shell to split it.
  std::string argument = target.argument;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid;
  // True means that the launcher started, not that it managed to open the target.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // A detached thread waits for the child so that it does not remain a zombie, and the caller does
  // not block. The wait is repeated when a signal interrupts it; pid is captured by value because
  // this frame is gone by then.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::vector<std::string> HeadlessShellLog() {
  std::lock_guard<std::mutex> guard(Log().lock);
  return Log().records;
}

void ClearHeadlessShellLog() {
  std::lock_guard<std::mutex> guard(Log().lock);
  Log().records.clear();
}

void SetHeadlessShellObserver(ShellObserver fn) {
  std::lock_guard<std::mutex> guard(Log().lock);
  Log().observer = fn;
}

}  // namespace plat
