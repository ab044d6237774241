// Process-wide words of scene presentation that commands outside it set. Event
// mode's pending state, advance mode and timed wait are event mode's own
// (scene/EventMode.h); the message font's colour and shadow stay here until the
// message code takes them over.
#pragma once

#include "app/common.h"
#include "scene/EventMode.h"

namespace zel {

// Message text colour (0x00BBGGRR) and shadow: bits 24-31 the offset in pixels
// (0 no shadow), bits 0-23 the shadow colour.
extern COLORREF TextColor;
extern uint32_t ShadowWord;

}  // namespace zel
