// The one place where every command number gets its handler. An entry that is
// not set here runs DummyCommand: the keyword is known and does nothing.
#include "script/CommandTable.h"

namespace zel {
namespace {

constexpr std::array<CommandHandler, 256> BuildCommandHandlerTable() {
  std::array<CommandHandler, 256> t{};
  for (int i = 0; i < kCommandCount; ++i) t[i] = DummyCommand;
  t[255] = nullptr;

  // Variable commands 0, 2-16 (nop, def, var, array, que, stack, pool, enque,
  // deque, push, pop, pick, insp, delp, swap, global): the interpreter's own.
  // System commands 1 (debug) and 128-157 (title ... clrbacklog).
  // Backlog window 159 (wbl).
  // Display tables 160-167 (wnd, btn, spr, ch, bg, anm, ss, gg).
  // Sound and movie 168-171 (bgm, env, se, cv) and 176-185 (bgmon ... movie).
  // Message windows 192-195 (cls, print, slct, fill) and 224-225 (wndon, wndoff).
  // Show and hide 196-199 (mono, ofs, scroll, move), 209 (readal), 226-251.
  // Sprite motions 200-201 (ef, efex); screen fades 202-205 (bout, bin, wout, win).
  // Scene transitions 207-208 (ud, udwait).
  // Falling particles 252 (fall); overlay picture 253 (filter).
  // Every "dummy" number keeps DummyCommand.

  return t;
}

}  // namespace

std::array<CommandHandler, 256> CommandHandlerTable = BuildCommandHandlerTable();

}  // namespace zel
