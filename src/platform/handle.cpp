#include "platform/handle.h"

#include <mutex>
#include <unordered_set>

namespace plat {
namespace {

struct Registry {
  std::mutex lock;
  std::unordered_set<const KernelObject*> live;
};

Registry& R() {
  static Registry* r = new Registry;  // process-wide, never destroyed
  return *r;
}

}  // namespace

KernelObject::KernelObject() {
  std::lock_guard<std::mutex> guard(R().lock);
  R().live.insert(this);
}

KernelObject::~KernelObject() {
  std::lock_guard<std::mutex> guard(R().lock);
  R().live.erase(this);
}

BOOL CloseLayerObject(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
  auto* object = static_cast<KernelObject*>(handle);
  {
    std::lock_guard<std::mutex> guard(R().lock);
    if (R().live.count(object) == 0) return FALSE;
  }
  delete object;  // the destructor takes it out of the registry
  return TRUE;
}

}  // namespace plat
