#include "scene/EventInputLinks.h"

#include "app/AppBase.h"
#include "game/ZelBase.h"

namespace zel {

struct CScriptNode;

namespace {

// STAND-IN until the screen launchers land on the game object: no screen runs.
int DefRunSaveMode() { return 0; }
int DefRunLoadMode() { return 0; }
int DefQuickSave() { return 0; }
int DefQuickLoad() { return 0; }

int DefGetCancelButton() {
  CZelBase* game = GetZelBase();
  return game ? game->GetCancelButton() : -1;
}

// STAND-IN until the backlog lands: there is none to show or hover.
void DefShowBacklogPage(int) {}
CButtonRecord** DefGetBacklogButtons() { return nullptr; }
void DefOnBacklogMouseMove(int, int) {}

void DefWarpCursorTo(int x, int y) {
  if (CAppBase* app = GetApp()) app->WarpCursorTo(x, y);
}
void DefGlideCursorTo(int x, int y) {
  if (CAppBase* app = GetApp()) app->GlideCursorTo(x, y);
}

const EventInputLinks kDefaults = {
    DefRunSaveMode,     DefRunLoadMode,       DefQuickSave,          DefQuickLoad,    DefGetCancelButton,
    DefShowBacklogPage, DefGetBacklogButtons, DefOnBacklogMouseMove, DefWarpCursorTo, DefGlideCursorTo,
};

const EventInputLinks* g_links = &kDefaults;

}  // namespace

const EventInputLinks& EventInputServices() { return *g_links; }

void SetEventInputLinks(const EventInputLinks* links) { g_links = links ? links : &kDefaults; }

const EventInputLinks& DefaultEventInputLinks() { return kDefaults; }

// STAND-IN until the backlog lands: the page mark of the key handlers' guard
// finds no log entry to mark. Weak, so the backlog's own definitions replace
// these without a change anywhere else.
__attribute__((weak)) int AppendPageBreakToLastLog(void**, CScriptNode**) { return 0; }
__attribute__((weak)) void RestoreLastLogText(CScriptNode*, void*) {}

}  // namespace zel
