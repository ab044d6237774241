// What the graphic commands use from the rest of the game.
//
// The queue's processor and the scene transitions read event mode's words, the
// game object's flags, the four screens, the sprite and window tables and call
// the scene composition, the message windows and the typewriter. All of that
// reaches them through this one table. The game start-up installs its own
// functions and word addresses (SetGraphicCommandHost); until then, and in tests,
// a stand-in serves: it keeps stand-in words, the game's screens (or four of its
// own while there are none), a window table of visibility bytes and a
// zero-filled rule picture, and logs every call it receives, so that a test can
// see what was asked for.
#pragma once

#include <string>
#include <vector>

#include "app/common.h"
#include "graphics/ImageRecord.h"

namespace zel {

class CArc;

// Layer numbers of the screens, as the image-record drawing numbers them.
constexpr int LAYER_SETTLED = 0;  // SettledScreen: the old side of a transition
constexpr int LAYER_COMPOSE = 1;  // ComposeScreen: the scene with overlays and windows
constexpr int LAYER_SCENE = 2;    // SceneScreen: background and normal sprites
constexpr int LAYER_DISPLAY = 3;  // DisplayScreen: what the window shows

constexpr int kLayerWidth = 800;
constexpr int kLayerHeight = 600;

// Values of event mode's words that the processor compares with.
constexpr int32_t kPendingNone = 0;                        // PND_NONE
constexpr int32_t kPendingEffect = 1;                      // PND_EFFECT
constexpr int32_t kPendingSelect = 32;                     // PND_SLCT
constexpr int32_t kPendingBacklog = int32_t(0x80000000u);  // PND_BACKLOG

// Visibility bytes of a message window.
constexpr int kWindowHidden = 0;  // hidden by the player
constexpr int kWindowShown = 1;
constexpr int kWindowClosed = 2;

struct GraphicCommandHost {
  // --- Clock: CAppBase::GetTime ---
  DWORD (*GetTime)();

  // --- Event mode's words ---
  int32_t* pPendingState;
  int32_t* pSkipMode;
  int32_t* pFramePhase;
  int32_t* pCurrentWindow;  // index in WindowTable, -1 none

  // --- Game object ---
  int (*GetScenePending)();
  void (*SetScenePending)(int v);
  int (*GetScreenFade)();
  int (*GetRasterState)();
  int (*IsOverlayEffectActive)();
  void (*EnableSaveMenu)();
  void (*EnableLoadMenu)();
  void (*DisableSaveMenu)();
  void (*DisableLoadMenu)();

  // --- Screens: the 800 x 600 32-bit pixels of a layer (rows top-down), or null ---
  BYTE* (*GetScreenBits)(int layer);

  // --- Scene composition ---
  void (*RedrawSprites)(int withSystemSprites);
  // DrawOverlayEffects(screen, step) and DrawRasterWave(screen, step).
  void (*DrawOverlayEffects)(int layer, int step);
  void (*DrawRasterWave)(int layer, int step);
  // SpriteTable: record pointers ended by ImageTableEnd(); null before there is one.
  CImageRecord** (*GetSpriteTable)();
  void (*DrawImageRecord)(CImageRecord* rec, int x, int y, int layer, int stripFrame, int stripFramesLess1,
                          int alpha, int compose, int overlay);
  COLORREF (*GetFillColor)();

  // --- Message windows and the typewriter ---
  int (*GetWindowCount)();
  int (*GetWindowVisibility)(int window);
  void (*SetWindowVisibility)(int window, int visibility);
  // Text cursor back to the window's text origin, column and line 0.
  void (*ResetWindowText)(int window);
  void (*DrawMsgWindow)(int window, int sourceLayer, int present);
  // RedrawWindowText(layer, present, text); text null for the stored page.
  void (*RedrawWindowText)(int layer, int present, const char* text);
  const char* (*GetMessageText)();  // MessageTextBuffer
  void (*ClearMessageText)();
  void (*SetContinueFlag)(int flag);
  void (*RunTypewriterStep)();
  void (*DrawBacklogPage)(int present);
  // The end of a window clear (codes 1 and 2): PendingState and FramePhase.
  void (*EndWindowClearWait)();

  // --- Choices after a load (code 80) ---
  void (*RestoreChoiceCursor)();
  // The pending choices drawn again unselected (0xC0C0C0), none highlighted.
  void (*RedrawChoicesAfterLoad)();

  // --- Rule picture of the rule wipe ---
  CImageRecord* (*GetRulePictureRecord)();  // RuleMaskTable's record
  CArc* (*GetPictureArchive)();             // GrpArchive
};

// The table in use (the stand-in until the game installs its own).
const GraphicCommandHost& GraphicHost();
// Installs a table; null brings the stand-in back.
void SetGraphicCommandHost(const GraphicCommandHost* host);

// The stand-in's words, tables and log. Calls are logged as one text each:
// "RedrawSprites N", "DrawOverlayEffects LAYER STEP", "DrawRasterWave LAYER STEP",
// "DrawImageRecord SPRITE LAYER", "ResetWindowText W", "DrawMsgWindow W SRC PRESENT",
// "RedrawWindowText LAYER PRESENT TEXT|null", "ClearMessageText", "SetContinueFlag F",
// "RunTypewriterStep", "DrawBacklogPage P", "RestoreChoiceCursor",
// "RedrawChoicesAfterLoad", "EnableSaveMenu", "EnableLoadMenu", "DisableSaveMenu",
// "DisableLoadMenu" (the latest 2048 to 4096 calls are kept).
struct GraphicHostStandIn {
  DWORD now = 0;
  int32_t pendingState = kPendingNone;
  int32_t skipMode = 1;
  int32_t framePhase = 1;
  int32_t currentWindow = -1;
  int scenePending = 0;
  int screenFade = 0;
  int rasterState = 0;
  int overlayActive = 0;
  int saveAllowed = 1;
  int loadAllowed = 1;
  int continueFlag = 0;
  COLORREF fillColor = 0;
  std::vector<int> windowVisibility;  // one byte a window of the stand-in WindowTable
  std::string messageText;
  std::vector<CImageRecord*> sprites;      // the stand-in SpriteTable; empty: no table
  CImageRecord rulePicture{};              // zero-filled 800 x 600 plane from the first use
  std::vector<BYTE> screens[4];            // by layer, 800 x 600 x 4 bytes each
  std::vector<CImageRecord*> spriteTable;  // sprites and the end marker, as handed out
  std::vector<std::string> calls;
};
GraphicHostStandIn& GraphicHostRecorder();
// Puts the stand-in back to its initial values (screens black, rule plane zero).
void ResetGraphicHostRecorder();

}  // namespace zel
