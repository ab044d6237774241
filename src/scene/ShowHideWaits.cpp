// anmnum and raster: the two commands that wait inside the script line,
// pumping window messages and running event ticks of their own, so that the
// window, the menu and the animation keep going meanwhile.
#include "graphics/ImageRecord.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/ShowHide.h"
#include "scene/ShowHideLinks.h"
#include "script/ScriptArgs.h"

namespace zel {

namespace {

constexpr DWORD kCtrlKey = 128;

constexpr int kRasterOff = 0;
constexpr int kRasterStarting = 1;
constexpr int kRasterStopping = 3;

// One event tick when its period has passed since the last one; true when it ran.
bool TickWhenDue(const ShowHideLinks& links) {
  const DWORD now = links.GetTime();
  if (now - links.GetLastTickTime() < kShowHideTickMs) return false;
  links.SetLastTickTime(now);
  links.EventModeTick();
  return true;
}

// Waits until the running animation reaches the frame the target animation
// starts with, so that the switch does not jump. False when the application
// ends or the frame was aborted meanwhile: the switch is then left undone.
bool WaitForSeamlessSwitch(int sprite, int target) {
  const ShowHideLinks& links = ShowHideServices();
  for (int ticks = 0;;) {
    if (!links.PumpMessage() || links.IsFrameAborted()) return false;
    // What ran in the pump (a load from the menu, say) may have changed the picture.
    const CImageRecord* rec = GetSpriteRecord(sprite);
    if (!rec || target >= rec->wGroups) return false;
    if (links.IsKeyDown(kCtrlKey)) return true;
    const DWORD now = links.GetTime();
    if (now - links.GetLastTickTime() < kShowHideTickMs) continue;
    if (GetAnimRecordValue(rec, target, 0) == GetAnimRecordValue(rec, rec->wAnimNo, rec->wCurFrame))
      return true;
    links.SetLastTickTime(now);
    links.EventModeTick();
    if (++ticks >= kShowHideWaitTicks) return true;
  }
}

}  // namespace

// anmnum A0 sprite, A1 animation.
void CmdAnmnum() {
  const int sprite = ArgInt(0);
  const CImageRecord* rec = GetSpriteRecord(sprite);
  // A picture without animation groups has no animation to switch to.
  if (!rec || rec->wGroups == 0) return;
  int target = ArgInt(1) & 0xFFFF;
  if (target > rec->wGroups - 1) target = rec->wGroups - 1;
  if (target == rec->wAnimNo) return;
  if (!IsSkipping() && ShowHideServices().GetScenePending() != 1 && !WaitForSeamlessSwitch(sprite, target))
    return;
  if (CImageRecord* cur = GetSpriteRecord(sprite)) {
    cur->wAnimNo = static_cast<WORD>(target);
    cur->wCurFrame = 0;
  }
}

// raster A0: 1 starts the row wave, 2 the band wave, any other non-zero value
// restarts the wave of the kind set last; 0 stops it and waits for it to fade out.
void CmdRaster() {
  const ShowHideLinks& links = ShowHideServices();
  const int a0 = ArgInt(0);
  if (a0 != 0) {
    links.SetRasterState(kRasterStarting);
    if (a0 == 1)
      links.SetRasterKind(0);
    else if (a0 == 2)
      links.SetRasterKind(1);
    return;
  }
  links.SetRasterState(kRasterStopping);
  if (IsSkipping()) links.ResetRaster();
  const CImageRecord* bg = GetSpriteRecord(0);
  if (!bg || !bg->szName[0]) {
    links.ResetRaster();
    return;
  }
  // The ticks draw the wave through the default frame until it has faded out.
  for (int ticks = 0; links.GetRasterState() != kRasterOff && ticks < kShowHideWaitTicks;) {
    if (!links.PumpMessage()) return;
    if (TickWhenDue(links)) ++ticks;
  }
}

}  // namespace zel
