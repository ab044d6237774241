// The persistent user settings, process-wide words that the menus and dialogs
// change at once and the settings file keeps between runs.
#pragma once

namespace zel {

extern int WindowMode;  // 1 windowed, 0 full screen

}  // namespace zel
