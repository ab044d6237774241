// Handing a document or a web address to the desktop, as ShellExecute's "open"
// did. Script text and save files can supply what is opened, so only two kinds
// of target are accepted:
//   - an address that begins with "http://" or "https://" (scheme in any letter
//     case) and holds no blanks or control characters;
//   - an existing regular file inside the game folder (a relative CP932 path,
//     resolved as the file layer resolves names), with no execute permission
//     and not of a kind the desktop would run (.desktop, .sh, .exe, ...).
// Anything else is refused and nothing is started.
//
// The desktop backend installs DesktopShellOpen, which gives the target as one
// argument to xdg-open (posix_spawn, no shell). Without it (the headless
// backend, tests) nothing is opened and every accepted request is recorded.
#pragma once

#include <string>
#include <vector>

namespace plat {

enum ShellOpenResult : int {
  SHELL_REFUSED = 0,  // not an accepted target: nothing started
  SHELL_OPENED = 1,   // handed to the opener (or recorded)
  SHELL_FAILED = 2,   // accepted, but the opener could not be started
};

// An accepted target: what the opener is given (the address, or the file's
// absolute UTF-8 path) and how the request is recorded (the address, or the
// path relative to the game folder with '/').
struct ShellTarget {
  bool isAddress = false;
  std::string argument;
  std::string record;
};

// The check alone: true with *out filled for an accepted CP932 target.
bool CheckShellTarget(const char* targetCp932, ShellTarget* out);

// Checks the target and opens it.
ShellOpenResult ShellOpen(const char* targetCp932);

// The opener in use; null brings back the recording one.
using ShellOpenFn = bool (*)(const ShellTarget& target);
void SetShellOpenImpl(ShellOpenFn fn);
// Starts xdg-open with the target as its only argument; false when it could not
// be started. Its exit is collected in the background.
bool DesktopShellOpen(const ShellTarget& target);

// The recording opener's log: the record text (UTF-8) of every request it got.
std::vector<std::string> HeadlessShellLog();
void ClearHeadlessShellLog();
// Called with each record as it is logged (the harness writes opened.txt from it).
using ShellObserver = void (*)(const std::string& recordUtf8);
void SetHeadlessShellObserver(ShellObserver fn);

}  // namespace plat
