#include "scene/PumpedWait.h"

#include "app/AppBase.h"
#include "scene/EventMode.h"

namespace zel {

namespace {

constexpr DWORD kWaitStepMs = 15;

// Pumps until ms have passed since start; false when the pump reports the end.
bool PumpFor(DWORD start, DWORD ms) {
  CAppBase* app = GetApp();
  do {
    if (!app->PumpMessage()) return false;
  } while (app->GetTime() - start < ms);
  return true;
}

}  // namespace

bool PumpUntil(DWORD start, DWORD ms, DWORD sliceMs) {
  CAppBase* app = GetApp();
  while (app->GetTime() - start < ms)
    if (!PumpFor(app->GetTime(), sliceMs)) return false;
  return true;
}

void PumpWaitSteps(int n) {
  CAppBase* app = GetApp();
  for (int i = 0; i < n; ++i)
    if (!PumpFor(app->GetTime(), kWaitStepMs)) return;
}

}  // namespace zel
