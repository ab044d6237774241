// The show and hide commands: what the scene is made of. Most of them only
// change the records of the sprite, button and gauge tables; the screen follows
// at the next effect command, which redraws the sprites. The interpreter holds
// the composition (ScenePending) when it looks up chon, choff, bgon, bgoff,
// cgon, cgoff, mono and fill, so that the default frame never shows a
// half-changed scene.
//
// The handlers read the parsed arguments A0, A1, ... of the running command;
// every wrong argument type is reported with an OK box captioned "デバッグ" and
// the script goes on with the next line.
#pragma once

#include "app/common.h"

namespace zel {

struct CImageRecord;

// --- Process-wide words (both kept in save slots) ---
// The colour filter in force for sprites and backgrounds, 0 none: mono stores
// its argument + 1 (filter numbers 2 sepia .. 8 deep red, any other grey); the
// picture loader applies it to the pictures loaded with the filter flag.
extern int32_t MonoMode;
// The colour shown where there is no background, 0x00RRGGBB; fill sets it,
// bgon and cgon make it black.
extern uint32_t FillColor;

// Script constants of chon's x: the left, centre and right positions.
constexpr int32_t kPosLeft = 0xFFF0;    // LEFT: x 200
constexpr int32_t kPosCenter = 0xFFF1;  // CENTER: x 400
constexpr int32_t kPosRight = 0xFFF2;   // RIGHT: x 599

// --- Shared operations (chon, choff and the sprite motions) ---
// Shows picture name in sprite n at x, y with its strip frame and strip frames
// less 1; x may be LEFT, CENTER or RIGHT and is moved by the sprite's anchor.
// A system sprite of kind 3 is hidden instead.
void ShowCharacterSprite(int n, const char* name, int x, int y, int stripFrame, int stripFrames);
// Hides sprite n, or with -1 every normal sprite from 1 on (the background and
// the system sprites keep their pictures).
void HideCharacterSprite(int n);
// bgoff and fill: the background shows nothing (the layers clear to FillColor).
void HideBackground();
// The horizontal position of chon: the three constants, then the anchor.
int ResolveSpriteX(int x, int anchor, int width);
// ApplyColorFilter with filter n on every record of the sprite table.
void ApplyColorFilterAll(int n);

// --- Command handlers (numbers of the command table) ---
void CmdMono();        // 196
void CmdReadal();      // 209
void CmdChon();        // 226
void CmdChoff();       // 227
void CmdBgon();        // 228
void CmdBgoff();       // 229
void CmdCgon();        // 230
void CmdCgoff();       // 231
void CmdAnmnum();      // 240
void CmdBtnset();      // 241
void CmdBtnreset();    // 242
void CmdBtnon();       // 243
void CmdBtnoff();      // 244
void CmdBtnenable();   // 245
void CmdBtndisable();  // 246
void CmdRbtn();        // 247
void CmdGgon();        // 248
void CmdGgoff();       // 249
void CmdRaster();      // 250
void CmdBmp();         // 251
// ofs, scroll, move (197-199), ssset, ssreset, sson, ssoff (232-235), anmon,
// anmoff, anmenable, anmdisable (236-239) are accepted and do nothing.

// --- Limits of the two pumped waits ---
constexpr DWORD kShowHideTickMs = 33;    // the event tick's period
constexpr int kShowHideWaitTicks = 151;  // the waits give up after this many ticks

}  // namespace zel
