// Kernel-object handles: every HANDLE the layer hands out points to one of
// these, and CloseHandle ends it whatever its kind (file, find, event, ...).
#pragma once

#include "platform/wintypes.h"

namespace plat {

// Live objects are registered, so that closing a handle twice (or one that was
// never handed out) answers FALSE instead of touching freed memory.
class KernelObject {
 public:
  KernelObject();
  virtual ~KernelObject();
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
};

// Closes (deletes) the object; FALSE for a null or invalid handle.
BOOL CloseHandle(HANDLE handle);
// Deletes a live KernelObject handle (file, find); FALSE for any other value.
// Used by CloseHandle for the handles that are not events or threads.
BOOL CloseLayerObject(HANDLE handle);

}  // namespace plat
