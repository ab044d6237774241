/*
 * Keeps the set of live registered objects that turns a HANDLE back into a pointer. Construction
 * inserts an object's address and destruction erases it, both under one lock, so a lookup succeeds
 * only for an address still in the set. CloseHandle asks the threads-and-events table first and
 * deletes a registered object otherwise.
 */
#include "platform/handle.h"

#include <mutex>
#include <unordered_set>

namespace plat {
namespace {

struct Registry {
  std::mutex lock;
  std::unordered_set<const KernelObject*> live;
};

Registry& Objects() {
  static Registry* r = new Registry;  // outlives every handle
  return *r;
}

}  // namespace

KernelObject::KernelObject() {
  std::lock_guard<std::mutex> guard(Objects().lock);
  Objects().live.insert(this);
}

KernelObject::~KernelObject() {
  std::lock_guard<std::mutex> guard(Objects().lock);
  Objects().live.erase(this);
}

KernelObject* FindKernelObject(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  std::lock_guard<std::mutex> guard(Objects().lock);
  auto it = Objects().live.find(static_cast<const KernelObject*>(handle));
  return it == Objects().live.end() ? nullptr : const_cast<KernelObject*>(*it);
}

BOOL CloseHandle(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  if (detail::CloseTableHandle(handle)) return TRUE;
  KernelObject* object = FindKernelObject(handle);
  if (!object) return FALSE;
  // The lookup has released the registry lock by now; the destructor takes it again, and
  // std::mutex is not recursive.
  delete object;
  return TRUE;
}

}  // namespace plat
