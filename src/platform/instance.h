// The single-instance lock: flock on a lock file named after the mutex name, in
// $XDG_RUNTIME_DIR (else a per-user file in /tmp); the headless backend keeps it
// in its own folder. flock conflicts between two descriptors of one process too,
// and a holder that dies frees it.
#pragma once

#include "platform/wintypes.h"

namespace plat {

// Null when another holder has it (or the file cannot be made).
HANDLE AcquireInstanceLock(LPCSTR name);
void ReleaseInstanceLock(HANDLE lock);

}  // namespace plat
