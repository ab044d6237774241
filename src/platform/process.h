// The process's command line.
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace plat {

// Called by the entry before anything else; arguments are converted to CP932.
void SetProcessArgs(int argc, char** argv);
int GetArgCount();
// Argument i in CP932 (empty past the end); 0 is the program.
std::string GetArg(int index);
// The executable's file name without folders, in CP932 (the program path the
// engine sees is the game folder joined with it).
std::string GetExecutableName();

// The calling thread's last error (errno on Linux: numbers differ from Windows').
DWORD GetLastError();
void SetLastError(DWORD code);

}  // namespace plat
