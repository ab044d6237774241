// The graphic-command queue: eight entries of a code and ten argument words.
// Entry 0 holds the command that owns the screen (a transition, fade, motion,
// window clear, group-motion timer or the typewriter marker 75); entries 1 to 7
// hold only the members of an efex group motion, which move while a group-motion
// timer stands in entry 0.
//
// A command is queued by the script command or event that starts it; the event
// tick runs one frame of entry 0 (UpdateGraphicCommand, GraphicCommandProcessor.h).
// The queue is not saved: a load clears it and queues code 80.
#pragma once

#include "app/common.h"

namespace zel {

// --- Command codes (GraphicCommandCode) ---
constexpr int32_t GC_NONE = 0;                // the entry is free
constexpr int32_t GC_CLEAR_WINDOW = 1;        // clear the current window and present it
constexpr int32_t GC_CLEAR_WINDOW_QUIET = 2;  // clear it without presenting
constexpr int32_t GC_SHOW_SCENE = 5;          // ud 0 and the kinds without a transition
constexpr int32_t GC_CROSSFADE = 6;           // ud 1
constexpr int32_t GC_RULE_WIPE = 7;           // ud 2, through a .msk picture
constexpr int32_t GC_STRIPE_FIRST = 9;        // 9..12: column and row stripes, one step a tick
constexpr int32_t GC_STRIPE_LAST = 12;
constexpr int32_t GC_SWEEP_FIRST = 13;  // 13..16: sweeping stripes, one step a tick
constexpr int32_t GC_SWEEP_LAST = 16;
constexpr int32_t GC_TIMED_FIRST = 17;  // 17..37: zooms, wipes, blends and distortions
constexpr int32_t GC_TIMED_LAST = 37;
constexpr int32_t GC_MOTION_FIRST = 39;  // 39..64: sprite motions of ef 1..30
constexpr int32_t GC_MOTION_LAST = 64;
constexpr int32_t GC_GROUP_TIMER_FIRST = 65;  // 65..67: group-motion timer of efex 1..3
constexpr int32_t GC_GROUP_TIMER_LAST = 67;
constexpr int32_t GC_GROUP_MEMBER_FIRST = 68;  // 68..70: group-motion members, entries 1..7
constexpr int32_t GC_GROUP_MEMBER_LAST = 70;
constexpr int32_t GC_FADE_TO_BLACK = 71;    // bout
constexpr int32_t GC_FADE_FROM_BLACK = 72;  // bin
constexpr int32_t GC_FADE_TO_WHITE = 73;    // wout
constexpr int32_t GC_FADE_FROM_WHITE = 74;  // win
constexpr int32_t GC_TYPEWRITER = 75;       // a message is being typed into window w1
constexpr int32_t GC_GAUGE_SWEEP = 76;      // ggon with a speed; the runners ignore it
constexpr int32_t GC_LOAD_CROSSFADE = 80;   // cross-fade after a load

constexpr int kGraphicCommandCount = 8;
constexpr int kGraphicCommandWords = 10;

struct CGraphicCommand {
  int32_t nCode;                        // 0: the entry is free
  int32_t nWord[kGraphicCommandWords];  // w1..w10 (nWord[0] is w1)
};

extern CGraphicCommand GraphicCommandQueue[kGraphicCommandCount];

// --- Counters of the runners ---
// Each command puts its counter back to the initial value when it ends; a
// command replaced before its end leaves it where it stood.
constexpr int32_t kTransitionProgressInit = 256;
constexpr int32_t kStripeOffsetInit = -12;
extern int32_t TransitionProgress;  // 1/256 (or 1/512) progress of the timed commands
extern int32_t StripeOffset;        // sweeping stripes (13..16)
extern int32_t StripeStep;          // column and row stripes (9..12)
extern int32_t FadeLevel;           // screen fades
extern int32_t MotionStep;          // sprite motions
extern int32_t WipeRadius;          // iris close (23): the previous radius
extern int32_t ZoomRect[4];         // shrinking old picture (19): x, y, width, height of the last frame

// --- Queue operations ---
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
// The group-motion lookup: the same over entries 1 to 7 only, so that a timer in
// entry 0, whose w1 is its duration, is never taken for a member.
int FindGroupMember(int32_t sprite);
// Event-mode start and the reset after a load.
void ClearGraphicCommands();
// The end of a group motion.
void ResetGraphicCommands();
// The code in entry 0 (0 when free).
inline int32_t GraphicCommandCode() { return GraphicCommandQueue[0].nCode; }

// One tick of the queue; 1 when it changed the screen (GraphicCommandProcessor.cpp).
int UpdateGraphicCommand();

}  // namespace zel
