// Starting another program, never through a shell.
//
// Paths are game-folder paths as the engine builds them (CP932, '\' or '/'),
// resolved by the file layer's rules (every component without regard to ASCII
// letter case).
#pragma once

#include "platform/wintypes.h"

namespace plat {

// True when the path names an existing regular file that this user may execute.
bool IsRegularExecutable(LPCSTR path);

// True when both paths name the same file: when both exist, their canonical
// paths are equal; otherwise their converted texts are (repeated separators
// count as one).
bool IsSamePath(LPCSTR a, LPCSTR b);

// Starts the program with only its own path as argument and the caller's
// environment, in `directory` (null or empty: the program's own folder), with
// posix_spawn. Only a regular executable file is started. True when the new
// process runs; its id goes to *pid when given (the caller may wait for it).
bool SpawnProgram(LPCSTR path, LPCSTR directory, int* pid = nullptr);

}  // namespace plat
