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
// CloseHandle (kernel.h) ends waitable objects itself and hands every other
// handle here.
BOOL CloseKernelObject(HANDLE handle);
BOOL CloseHandle(HANDLE handle);

}  // namespace plat
