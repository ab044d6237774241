#include "platform/handle.h"

namespace plat {

BOOL CloseKernelObject(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<KernelObject*>(handle);
  return TRUE;
}

}  // namespace plat
