// Kernel-object handles: every HANDLE the layer hands out points to one of
// these, and CloseHandle ends it whatever its kind (file, find, event, ...).
#pragma once

#include "platform/wintypes.h"

namespace plat {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// Closes (deletes) the object; FALSE for a null or invalid handle.
BOOL CloseHandle(HANDLE handle);
// Deletes a KernelObject handle (file, find); used by CloseHandle.
BOOL CloseLayerObject(HANDLE handle);

}  // namespace plat
