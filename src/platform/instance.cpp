/*
 * Keeps a second instance out by holding an exclusive flock on a file whose path comes from the
 * lock name and the configured place. SetInstanceLockPlace must run before AcquireInstanceLock to
 * affect its path; the returned handle owns the descriptor until ReleaseInstanceLock.
 */
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/text.h"

namespace plat {
namespace detail {
namespace {

struct LockPlace {
  std::mutex lock;
  bool headless = false;
  std::string folder;  // UTF-8; empty: the default place
};

LockPlace& P() {
  // Never deleted, so the mutex stays usable during static destruction.
  static LockPlace* p = new LockPlace;
  return *p;
}

struct InstanceLock {
  int fd;
  std::string path;
  bool removeOnRelease;
};

// The mutex name as a file name: no folder separators.
std::string FileNameFor(LPCSTR name) {
  // Converted before separators are replaced, because a CP932 double-byte character can contain
  // the backslash byte 0x5C.
  std::string n = Cp932ToUtf8(name ? name : "");
  for (char& c : n)
    if (c == '/' || c == '\\') c = '_';
  return n;
}

}  // namespace

void SetInstanceLockPlace(bool headless, const char* folder) {
  std::lock_guard<std::mutex> guard(P().lock);
  P().headless = headless;
  P().folder = folder ? folder : "";
}

}  // namespace detail

HANDLE AcquireInstanceLock(LPCSTR name) {
  std::string file = detail::FileNameFor(name);
  std::string path;
  bool removeOnRelease = false;
  {
    std::lock_guard<std::mutex> guard(detail::P().lock);
    const std::string& folder = detail::P().folder;
    if (!folder.empty()) {
      path = folder + "/" + file + ".lock";
    } else if (detail::P().headless) {
      // One name per process, so that test runs side by side never meet.
      path = "/tmp/" + file + "." + std::to_string(getpid()) + ".lock";
      removeOnRelease = true;
    } else if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
      path = std::string(run) + "/" + file + ".lock";
    } else {
      path = "/tmp/" + file + "-" + std::to_string(getuid()) + ".lock";
    }
  }
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold the
  // lock after this process ends.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return new detail::InstanceLock{fd, path, removeOnRelease};
}

void ReleaseInstanceLock(HANDLE lock) {
  auto* l = static_cast<detail::InstanceLock*>(lock);
  if (!l) return;
  // Unlinked while still locked; after unlocking, the name could already belong to another holder.
  if (l->removeOnRelease) unlink(l->path.c_str());
  flock(l->fd, LOCK_UN);
  close(l->fd);
  delete l;
}

}  // namespace plat
