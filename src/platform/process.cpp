/*
 * Keeps one lock-guarded list of the command line, filled at entry and handed out as copies, so no
 * caller holds a reference into it.
 */
#include "platform/process.h"

#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/text.h"

namespace plat {
namespace {

struct Args {
  std::mutex lock;
  std::vector<std::string> args;
};

Args& A() {
  // Allocated once and not freed, so it stays usable while static objects are destroyed at exit.
  static Args* a = new Args;
  return *a;
}

}  // namespace

void SetProcessArgs(int argc, char** argv) {
  std::lock_guard<std::mutex> guard(A().lock);
  A().args.clear();
  for (int i = 0; i < argc && argv && argv[i]; ++i) A().args.push_back(Utf8ToCp932(argv[i]));
}

int GetArgCount() {
  std::lock_guard<std::mutex> guard(A().lock);
  return int(A().args.size());
}

std::string GetArg(int index) {
  std::lock_guard<std::mutex> guard(A().lock);
  if (index < 0 || size_t(index) >= A().args.size()) return std::string();
  return A().args[size_t(index)];
}

std::string GetExecutableName() {
  std::string p = GetArg(0);
  size_t cut = p.find_last_of('/');
  // "/opt/game/run" gives "run"; a path that is empty or ends in '/' leaves no name and gives
  // "zel".
  std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
  return name.empty() ? std::string("zel") : name;
}

DWORD GetLastError() { return DWORD(errno); }
void SetLastError(DWORD code) { errno = int(code); }

}  // namespace plat
