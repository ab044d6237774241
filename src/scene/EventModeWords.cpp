// Event mode's process-wide words, all in one place.
#include "scene/EventMode.h"

namespace zel {

int32_t PendingState = PND_NONE;
int32_t SkipMode = SKIP_NORMAL;
uint32_t WaitStartTime = 0;
uint32_t WaitDuration = 0;
int32_t CurrentWindow = -1;
uint32_t AutoDeadline = 0;
int32_t AutoCharCount = 0;
uint32_t LastSkipClearTime = 0;
uint32_t WaitIconStart = 0;
int32_t EventModeReady = 0;
int32_t SavedPendingState = PND_NONE;

}  // namespace zel
