// Inside the layer: the clock mode and the virtual clock that every wait and
// sleep consults. Not for engine code.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace plat::detail {

// Switches every sleep and wait to the virtual clock, with the calling thread
// as the main thread. Called by the headless backend.
void EnableVirtualClock();
bool VirtualClockOn();
// Marks the calling thread as the one that runs windows (both backends).
void SetMainThread();

// Virtual time in ms (0 when the virtual clock is off).
uint64_t VirtualNow();
// Main thread only: advances virtual time by ms, waking every sleeper whose
// deadline passes and running the timeline at its deadlines.
void VirtualAdvance(DWORD ms);
// Sleep under the virtual clock: the main thread advances time, others wait for it.
void VirtualSleep(DWORD ms);

using TimelineFn = uint64_t (*)(void* ctx, uint64_t now);
void SetTimeline(TimelineFn fn, void* ctx, uint64_t firstDeadline);

// Counts pump passes and time advances, so that a watchdog can tell a hang.
void Heartbeat();
uint64_t HeartbeatCount();

// Real monotonic milliseconds (for the desktop clock).
uint64_t MonotonicMs();

}  // namespace plat::detail
