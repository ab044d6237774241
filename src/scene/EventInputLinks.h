// What the message-screen input calls in other subsystems that it cannot reach
// directly: the game object's screen launchers and its right-click button, the
// backlog's pages, buttons and hover, and the cursor moves of the application
// object.
//
// The owners install their functions at start-up (SetEventInputLinks). Until
// then, and in tests, the defaults stand in: the save and load screens cannot
// run (0), there is no backlog, the right-click button is the game object's,
// and the cursor moves go to CAppBase::WarpCursorTo and GlideCursorTo (the key
// manager; where the display server refuses warping the input layer keeps a
// logical cursor).
#pragma once

#include "app/common.h"

namespace zel {

struct CButtonRecord;

struct EventInputLinks {
  // --- Screen launchers of the game object ---
  // CZelBase::RunSaveMode: 1 when the save screen ran (0 when saving is not allowed).
  int (*RunSaveMode)();
  // CZelBase::RunLoadMode: 1 when a slot was loaded.
  int (*RunLoadMode)();
  // CZelBase::QuickSave and CZelBase::QuickLoad: 101 on success.
  int (*QuickSave)();
  int (*QuickLoad)();
  // CZelBase::GetCancelButton: the button a right click takes at a button wait, -1 none.
  int (*GetCancelButton)();

  // --- Backlog ---
  // Home (last 0) and End (last 1) at a prompt, a selection or in the backlog:
  // the backlog opens, or moves, at its first or its last page.
  void (*ShowBacklogPage)(int last);
  // BacklogButtonTable (five buttons and the end marker), or null.
  CButtonRecord** (*GetBacklogButtons)();
  // OnBacklogMouseMove(x, y): the voice entry under the cursor.
  void (*OnBacklogMouseMove)(int x, int y);

  // --- Cursor (client coordinates) ---
  void (*WarpCursorTo)(int x, int y);
  void (*GlideCursorTo)(int x, int y);
};

const EventInputLinks& EventInputServices();
// Installs a table; null brings the defaults back.
void SetEventInputLinks(const EventInputLinks* links);
// The defaults, for owners that replace only some entries.
const EventInputLinks& DefaultEventInputLinks();

}  // namespace zel
