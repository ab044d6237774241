// The services of other subsystems that the message windows, the display tables
// and the sprite layer call: the game object's words and menus, the sound front
// end, the choices, the backlog, the show and hide commands, the effects and the
// lip-sync timing.
//
// Their owners may install their functions (SetSceneLinks). Until then each
// entry has a default: while the game systems run, the game object, the key
// manager and the game systems answer; otherwise (tests, before start-up) the
// words kept here do. Sound, choices, the backlog and the overlay effects do
// nothing until their parts install theirs. A test may install its own table.
#pragma once

#include "app/common.h"

namespace zel {

class CArc;
class CBuffer;
struct CMsgWindowRecord;

struct SceneLinks {
  // --- The game object (CZelBase) ---
  // The picture archive GrpArchive (null: loose files only).
  CArc* (*GetGrpArchive)();
  // CZelBase::GetReadColorOption: 1 draws already-read text in ReadTextColor.
  int (*GetReadColorOption)();
  // CZelBase::IsKeyDown(bit) of the key manager (128 Ctrl).
  int (*IsKeyDown)(DWORD bit);
  // CZelBase::GetLastTickTime: clock time of the last event tick.
  DWORD (*GetLastTickTime)();
  // The game object's frame abort word (set by the return to title).
  int (*IsFrameAborted)();
  // CAppBase::PumpMessage: one window message; 0 when the program ends.
  int (*PumpMessage)();
  // CZelBase::GetRecomposePending / SetRecomposePending.
  int (*GetRecomposePending)();
  void (*SetRecomposePending)(int value);
  // The save and load menu words (EnableSaveMenu ... DisableLoadMenu).
  void (*EnableSaveMenu)();
  void (*DisableSaveMenu)();
  void (*EnableLoadMenu)();
  void (*DisableLoadMenu)();
  // CZelBase::GetRasterState (0 off) and the screen-level raster wave of the
  // game object's raster kind, from SceneScreen into ComposeScreen.
  int (*GetRasterState)();
  void (*RunRasterWave)(int advance);
  // IsOverlayEffectActive and CZelBase::DrawOverlays(buffer, step).
  int (*IsOverlayEffectActive)();
  void (*DrawOverlays)(CBuffer* buffer, int step);
  // The cursor position the key manager read last and whether the game window
  // is the active window (hover of window buttons).
  void (*GetMouseXY)(int* x, int* y);
  int (*IsGameWindowActive)();
  // PostMessageA to the main window.
  void (*PostMainWindowMessage)(UINT message, WPARAM wparam, LPARAM lparam);

  // --- Sound (PlaySoundByName(name, "cv", 1, 0, 0) of the voice escape) ---
  void (*PlayVoice)(const char* name);
  // Lip sync: the current voice's sixteen (from, to) millisecond pairs, or null,
  // and the time since the voice started.
  const int32_t* (*GetVoiceLevelTable)();
  DWORD (*GetVoiceElapsed)();

  // --- Choices: DrawChoiceList(layer, present, source pixels, window) ---
  void (*DrawChoiceList)(int layer, int present, BYTE* source, CMsgWindowRecord* window);

  // --- Backlog: its window record (colour, percent, frame picture), or null ---
  CMsgWindowRecord* (*GetBacklogWindow)();

  // --- Show and hide commands ---
  // bgoff: the background loses its picture.
  void (*HideBackground)();
  // FillColor (0x00RRGGBB): the colour shown where there is no background.
  uint32_t (*GetFillColor)();
  void (*SetFillColor)(uint32_t rgb);
};

const SceneLinks& Scene();
// Installs a table; null brings the defaults back.
void SetSceneLinks(const SceneLinks* links);
// The defaults, for owners that replace only some entries.
const SceneLinks& DefaultSceneLinks();

// The words the defaults keep (tests read and set them).
struct SceneLinkDefaults {
  int readColorOption = 1;
  int recomposePending = 0;
  int rasterState = 0;
  DWORD lastTickTime = 0;
  int saveAllowed = 1;
  int loadAllowed = 1;
  uint32_t fillColor = 0;
  int mouseX = -1, mouseY = -1;
  int keysDown = 0;  // bits answered by IsKeyDown
};
SceneLinkDefaults& SceneLinkDefaultWords();
void ResetSceneLinkDefaults();

}  // namespace zel
