// Process-wide words of scene presentation that commands outside it set: event
// mode's pending state, advance mode and timed wait, and the message font's
// colour and shadow. Event mode and the message code own these words and take
// this file over; until they exist, the script commands set the words here and
// nothing reads them yet.
#pragma once

#include "app/common.h"

namespace zel {

// Values of PendingState besides PND_NONE (0), PND_SLCT (32) and PND_TYPING
// (0x80), which the interpreter's side declares (script/ScenePresentHooks.h).
constexpr int32_t PND_EFFECT = 1;
constexpr int32_t PND_WAIT = 2;
constexpr int32_t PND_PAUSE = 4;
constexpr int32_t PND_PROMPT = 8;
constexpr int32_t PND_FPROMPT = 16;
constexpr int32_t PND_BUTTON = 64;
constexpr int32_t PND_MOVIE = 0x1000;
constexpr int32_t PND_SOUNDFADE = 0x2000;
constexpr int32_t PND_BACKLOG = int32_t(0x80000000u);

// What event mode is waiting for; 0 while the interpreter runs.
extern int32_t PendingState;
// The advance mode: 0 skipping forbidden, 1 normal (the initial value), 2 the
// rest of the message at once, 4 skipping while Ctrl is held, 8 skipping to
// the next choice.
extern int32_t SkipMode;
// Start (clock time) and length in milliseconds of the wait of PND_WAIT.
extern uint32_t WaitStartTime;
extern uint32_t WaitDuration;

// Message text colour (0x00BBGGRR) and shadow: bits 24-31 the offset in pixels
// (0 no shadow), bits 0-23 the shadow colour.
extern COLORREF TextColor;
extern uint32_t ShadowWord;

}  // namespace zel
