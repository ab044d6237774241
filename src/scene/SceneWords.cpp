#include "scene/SceneWords.h"

namespace zel {

int32_t PendingState = 0;
int32_t SkipMode = 1;
uint32_t WaitStartTime = 0;
uint32_t WaitDuration = 0;

COLORREF TextColor = 0;
uint32_t ShadowWord = 0;

}  // namespace zel
