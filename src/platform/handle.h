// Handles: every HANDLE the layer hands out is either an object of the
// threads-and-events table (kernel.cpp) or one of these registered objects
// (files, finds), and CloseHandle ends it whatever its kind.
#pragma once

#include "platform/wintypes.h"

namespace plat {

class KernelObject {
 public:
  KernelObject();
  virtual ~KernelObject();
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;
};

// The live object behind a handle, or null for anything else (a stale
// handle, an event, a made-up value): never a cast of an unknown pointer.
KernelObject* FindKernelObject(HANDLE handle);

// Closes the object; FALSE for a null, invalid or unknown handle.
BOOL CloseHandle(HANDLE handle);

namespace detail {
// The threads-and-events table's part of CloseHandle: FALSE when the handle is not one of its own.
BOOL CloseTableHandle(HANDLE handle);
}  // namespace detail

}  // namespace plat
