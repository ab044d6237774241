// The one place where the game's start-up connects the parts of the engine that
// reach each other through tables of functions: the interpreter's services and
// its hand-off to scene presentation, the graphic commands' host, event mode's
// services, the message windows' links and the menu commands' entries. Each
// entry gets the function of the part that serves it; the parts that do not
// exist yet (sound, movies, the backlog, the program modes, the screen effects)
// are served by the stand-ins of StandIns.h.
#pragma once

#include "app/common.h"

namespace zel {

class CZelBase;

// Called by the game systems' start-up before anything else, with the game
// object they serve and its main window. Also makes the message page.
void InstallSceneLinks(CZelBase* game, HWND window);
// Every table back to its defaults, the message page freed (the game systems'
// shut-down).
void RemoveSceneLinks();

}  // namespace zel
