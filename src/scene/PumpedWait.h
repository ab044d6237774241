// Waits inside a script line or a handler that keep the window answering: they
// pump window messages (CAppBase::PumpMessage) until enough time has passed, so
// the hook list and the key dispatch are re-entered meanwhile.
#pragma once

#include "app/common.h"

namespace zel {

// Pumps, sliceMs at a time, until ms have passed since start (unsigned clock
// difference); false as soon as the pump reports the end of the program.
bool PumpUntil(DWORD start, DWORD ms, DWORD sliceMs);

}  // namespace zel
