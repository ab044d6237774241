// The typewriter: types the expanded message in TextOutBuffer into the current
// window, one character per step at TextSpeed (90, 45 or 16 ms a character;
// 3 the whole message at once; 4 a page at a time without click prompts), or
// everything up to the next stop while SkipMode is 2, 4 or 8. It honours the
// escapes left in the text: \c voice, \p click wait, \f page wait, \n new line,
// \i end without a prompt, [ the name plate; and at the end of the text it sets
// the click prompt. Each step presents the changed rectangle.
//
// The reading position is the root frame's text cursor; the root frame's text
// start is where the part not yet copied into MessageTextBuffer begins.
#pragma once

#include "app/common.h"

namespace zel {

// One typewriter step; event mode calls it while graphic command 75 types.
void RunMessageTypewriter();

}  // namespace zel
