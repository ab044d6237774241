// The graphic-command queue: eight entries of a code and ten argument words.
// Entry 0 holds the command that owns the screen (a transition, fade, motion,
// window clear, group-motion timer or the typewriter marker 75); entries 1 to 7
// hold the members of a group motion.
//
// Only what event mode needs is here yet: the queue, its operations and a tick
// that runs the window clears (codes 1 and 2). The transitions, motions, fades
// and the default frame come with the queue's processor, which takes this file
// over and keeps these names.
#pragma once

#include "app/common.h"

namespace zel {

// Codes event mode and the typewriter use.
constexpr int32_t GC_CLEAR_WINDOW = 1;        // clear the current window and present it
constexpr int32_t GC_CLEAR_WINDOW_QUIET = 2;  // clear it without presenting
constexpr int32_t GC_TYPEWRITER = 75;         // a message is being typed into window w1
constexpr int32_t GC_LOAD_CROSSFADE = 80;     // cross-fade after a load

constexpr int kGraphicCommandCount = 8;
constexpr int kGraphicCommandWords = 10;

struct CGraphicCommand {
  int32_t nCode;                        // 0: the entry is free
  int32_t nWord[kGraphicCommandWords];  // w1..w10
};

extern CGraphicCommand GraphicCommandQueue[kGraphicCommandCount];

// Makes the command the only one: every entry is cleared, then entry 0 written.
void SetGraphicCommand(int32_t code, int32_t w1 = 0, int32_t w2 = 0, int32_t w3 = 0, int32_t w4 = 0,
                       int32_t w5 = 0, int32_t w6 = 0, int32_t w7 = 0, int32_t w8 = 0, int32_t w9 = 0,
                       int32_t w10 = 0);
// Codes of 68 and up go into the first free entry among 1 to 7 (dropped when
// all are busy); lower codes replace entry 0 and leave 1 to 7 alone.
void AddGraphicCommand(int32_t code, int32_t w1 = 0, int32_t w2 = 0, int32_t w3 = 0, int32_t w4 = 0,
                       int32_t w5 = 0, int32_t w6 = 0, int32_t w7 = 0, int32_t w8 = 0, int32_t w9 = 0,
                       int32_t w10 = 0);
// Ends entry i: the entries after it move up one place, entry 7 is cleared.
void RemoveGraphicCommand(int i);
// The lowest busy entry whose w1 is the sprite, or -1.
int FindGraphicCommand(int32_t sprite);
void ClearGraphicCommands();
void ResetGraphicCommands();
// The code in entry 0 (0 when free).
inline int32_t GraphicCommandCode() { return GraphicCommandQueue[0].nCode; }

// One tick of the queue; 1 when it changed the screen.
int UpdateGraphicCommand();

}  // namespace zel
