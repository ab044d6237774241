// What the show and hide commands call outside their own family: the
// application's clock, pump and keys, the game object's scene words, event
// mode's tick, the skip menu item, the raster wave of the screens and the
// image-record drawing.
//
// The defaults: the application's clock and pump; while the game systems run,
// the game object's keys, words and picture archive, otherwise (tests, before
// start-up) the words kept here (ShowHideLinkWords); event mode's tick and
// skip-menu rule; the graphics library's drawing. A test may install its own.
#pragma once

#include "app/common.h"

namespace zel {

class CArc;
struct CImageRecord;
struct SceneLinks;

struct ShowHideLinks {
  // --- The application object (CAppBase) ---
  DWORD (*GetTime)();
  // One pass of the message pump; 0 once the application is ending.
  int (*PumpMessage)();
  // CKeyManager::IsDown(bit): 128 is Ctrl.
  int (*IsKeyDown)(DWORD bit);

  // --- The game object (CZelBase) ---
  int (*IsFrameAborted)();
  DWORD (*GetLastTickTime)();
  void (*SetLastTickTime)(DWORD tickTime);
  int (*GetScenePending)();
  void (*SetReadColorOption)(int option);
  void (*SetCancelButton)(int button);
  void (*ResetCancelButton)();  // the right-click button becomes -1
  // Raster wave: state 0 off, 1 starting, 2 running, 3 stopping; kind 0 rows, 1 bands.
  int (*GetRasterState)();
  void (*SetRasterState)(int state);
  void (*SetRasterKind)(int kind);
  CArc* (*GetGrpArchive)();  // null: loose pictures only

  // --- Event mode ---
  void (*EventModeTick)();
  // CheckMenuItem(MainMenu, 106, MF_UNCHECKED): skipping to the next choice ends.
  void (*UncheckSkipToChoiceMenu)();

  // --- Screens and drawing ---
  // vsResetRaster: the wave of the compose screen's buffer back to rest.
  void (*ResetRaster)();
  // 1 when an animated sprite is shown: -1 any of format 1, 2 or 3, -2 format 2,
  // -3 format 1, -4 format 3, n >= 0 sprite n.
  int (*HasVisibleSprite)(int n);
  // DrawImageRecord(record, x, y, layer, strip frame, strip frames less 1,
  // alpha, compose flag, overlay argument); layer 1 is ComposeScreen.
  void (*DrawImageRecord)(CImageRecord* rec, int x, int y, int layer, int stripFrame, int stripFrames,
                          int alpha, int compose, int overlay);
};

const ShowHideLinks& ShowHideServices();
// Installs a table; null brings the defaults back.
void SetShowHideLinks(const ShowHideLinks* links);
const ShowHideLinks& DefaultShowHideLinks();

// The words the defaults keep (tests read and set them).
struct ShowHideLinkWords {
  int frameAborted = 0;
  DWORD lastTickTime = 0;
  int scenePending = 0;
  int readColorOption = 1;
  int cancelButton = -1;
  int rasterState = 0;
  int rasterKind = 0;
};
ShowHideLinkWords& ShowHideLinkDefaultWords();
void ResetShowHideLinkDefaults();

// What the scene's links take from this family: bgoff's HideBackground and the
// FillColor word (read by the sprite layer and the window toggle, set by fill).
void FillShowHideSceneLinks(SceneLinks* links);
// Called by the game start-up after the game systems have set up the picture
// loader: the scene's links get the entries above, and the loader filters the
// sprites and backgrounds it loads by MonoMode.
void InstallShowHide();

}  // namespace zel
