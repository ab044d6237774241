// Scene transitions: the script command ud that shows the new scene, at once or
// through one of about thirty transitions from the picture on the screen, and the
// frames of those transitions (queue codes 5, 6, 7, 9 to 37 and the cross-fade
// after a load, 80).
//
// Throughout, the old picture is SettledScreen, the new one SceneScreen, and
// every frame is drawn into DisplayScreen. While a transition runs the script
// waits in PND_EFFECT; its end copies the new scene into SettledScreen and
// DisplayScreen and releases the script.
#pragma once

#include "app/common.h"
#include "graphics/Buffer.h"

namespace zel {

// Defaults of ud: the duration when A1 (A2 for kind 2) is 0 or less, and the
// stripe pitch.
constexpr int32_t kTransitionDefaultMs = 1000;
constexpr int32_t kStripeDefaultPitch = 12;
// The cross-fade after a load.
constexpr int32_t kLoadCrossfadeMs = 500;

// ud (207): A0 the kind; A1 the duration in ms, the stripe pitch, or for kind 2
// the rule picture's name (A2 then the duration).
void CmdUd();
// udwait (208): accepted, does nothing.
void CmdUdWait();

// The queue code and words w5 and w6 that ud queues for a kind.
struct UdCommand {
  int32_t code;
  int32_t w5;
  int32_t w6;
};
UdCommand UdCommandFor(int32_t kind, int32_t a1, int32_t a2, DWORD now);

// True for the codes run here: 5, 6, 7, 9 to 37, 80.
bool IsSceneTransitionCode(int32_t code);
// One frame of the transition in queue entry 0; 1 when the screen changed.
int RunSceneTransition(CBuffer& display, CBuffer& settled, CBuffer& compose, CBuffer& scene);

}  // namespace zel
