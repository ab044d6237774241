// The script commands on the windows' text and visibility: cls (192), print
// (193) and slct (194), which do nothing (message lines and choices are script
// syntax), fill (195), wndon (224) and wndoff (225).
#pragma once

#include "app/common.h"

namespace zel {

void CmdCls();
void CmdFill();
void CmdWndOn();
void CmdWndOff();

// The cross-fade of wndon and wndoff: SettledScreen into ComposeScreen onto
// DisplayScreen over duration ms, pumping window messages, until complete,
// skipped or the program ends.
void RunWindowFade(DWORD duration);

}  // namespace zel
