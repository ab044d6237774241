// STAND-IN until event mode's procedures land: EventModeWords.cpp names
// InitEventMode as the first frame procedure. A weak definition gives way to
// the real one without a change anywhere else; this file then goes away.
#include "scene/EventMode.h"

namespace zel {

__attribute__((weak)) void InitEventMode() {}

}  // namespace zel
