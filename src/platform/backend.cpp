/*
 * Holds the process-wide backend pointer and falls back to the headless backend while it is null.
 */
#include "platform/backend.h"

#include <atomic>

#include "platform/headless/headless_backend.h"
#include "platform/winmodel.h"

namespace plat {
namespace detail {
namespace {
std::atomic<Backend*> g_backend{nullptr};
}

Backend& CurrentBackend() {
  Backend* b = g_backend.load(std::memory_order_acquire);
  return b ? *b : HeadlessBackendInstance();
}

// Pairs with the acquire load: a thread that sees the pointer also sees the setup done before this
// store.
void SetBackend(Backend* backend) { g_backend.store(backend, std::memory_order_release); }

}  // namespace detail

bool IsHeadlessBackend() { return detail::CurrentBackend().IsHeadless(); }

}  // namespace plat
