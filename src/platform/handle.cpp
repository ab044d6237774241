#include "platform/handle.h"

namespace plat {

// The file layer's objects (files, finds); CloseHandle of the kernel hands
// over every handle that is not one of its own events or threads.
BOOL CloseLayerObject(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<KernelObject*>(handle);
  return TRUE;
}

}  // namespace plat
