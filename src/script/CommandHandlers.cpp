// The one place where every command number gets its handler. An entry that is
// not set here runs DummyCommand: the keyword is known and does nothing.
#include "scene/SceneTransition.h"
#include "script/CommandTable.h"
#include "script/SystemCommands.h"
#include "script/VariableCommands.h"
#include "scene/DisplayCommands.h"
#include "scene/ShowHide.h"
#include "scene/WindowTextCommands.h"

namespace zel {
namespace {

constexpr std::array<CommandHandler, 256> BuildCommandHandlerTable() {
  std::array<CommandHandler, 256> t{};
  for (int i = 0; i < kCommandCount; ++i) t[i] = DummyCommand;
  t[255] = nullptr;

  // Variable commands 0, 2-16 (nop, def, var, array, que, stack, pool, enque,
  // deque, push, pop, pick, insp, delp, swap, global): the interpreter's own.
  t[0] = CmdNop;
  t[2] = CmdDef;
  t[3] = CmdVar;
  t[4] = CmdArray;
  t[5] = CmdQue;
  t[6] = CmdStack;
  t[7] = CmdPool;
  t[8] = CmdEnque;
  t[9] = CmdDeque;
  t[10] = CmdPush;
  t[11] = CmdPop;
  for (int i = 12; i <= 15; ++i) t[i] = CmdNop;  // pick, insp, delp, swap only parse
  t[16] = CmdGlobal;
  // System commands 1 (debug) and 128-157 (title ... clrbacklog); menu, snap,
  // set, layer, msg, call, ret, save and load keep DummyCommand.
  t[1] = CmdDebug;
  t[128] = CmdTitle;
  t[129] = CmdMemo;
  t[132] = CmdMode;
  t[136] = CmdExit;
  t[137] = CmdPause;
  t[138] = CmdWait;
  t[141] = CmdBacktitle;
  t[142] = CmdFloat;
  t[143] = CmdFnt;
  t[146] = CmdSaveEnable;
  t[147] = CmdSaveDisable;
  t[148] = CmdLoadEnable;
  t[149] = CmdLoadDisable;
  t[150] = CmdSkipEnable;
  t[151] = CmdSkipDisable;
  t[152] = CmdMax;
  t[153] = CmdMin;
  t[154] = CmdNum;
  t[155] = CmdStr;
  t[156] = CmdRand;
  t[157] = CmdClrBacklog;
  // Backlog window 159 (wbl).
  // Display tables 160-167 (wnd, btn, spr, ch, bg, anm, ss, gg); anm and ss do nothing.
  t[160] = CmdWnd;
  t[161] = CmdBtn;
  t[162] = CmdSpr;
  t[163] = CmdCh;
  t[164] = CmdBg;
  t[167] = CmdGg;
  // Sound and movie 168-171 (bgm, env, se, cv) and 176-185 (bgmon ... movie).
  // Message windows 192-195 (cls, print, slct, fill) and 224-225 (wndon, wndoff);
  // print and slct do nothing.
  t[192] = CmdCls;
  t[195] = CmdFill;
  t[224] = CmdWndOn;
  t[225] = CmdWndOff;
  // Show and hide 196-199 (mono, ofs, scroll, move), 209 (readal), 226-251;
  // ofs, scroll, move, ssset ... ssoff and anmon ... anmdisable do nothing.
  t[196] = CmdMono;
  t[209] = CmdReadal;
  t[226] = CmdChon;
  t[227] = CmdChoff;
  t[228] = CmdBgon;
  t[229] = CmdBgoff;
  t[230] = CmdCgon;
  t[231] = CmdCgoff;
  t[240] = CmdAnmnum;
  t[241] = CmdBtnset;
  t[242] = CmdBtnreset;
  t[243] = CmdBtnon;
  t[244] = CmdBtnoff;
  t[245] = CmdBtnenable;
  t[246] = CmdBtndisable;
  t[247] = CmdRbtn;
  t[248] = CmdGgon;
  t[249] = CmdGgoff;
  t[250] = CmdRaster;
  t[251] = CmdBmp;
  // Sprite motions 200-201 (ef, efex); screen fades 202-205 (bout, bin, wout, win).
  // Scene transitions 207-208 (ud, udwait).
  t[207] = CmdUd;
  t[208] = CmdUdWait;
  // Falling particles 252 (fall); overlay picture 253 (filter).
  // Every "dummy" number keeps DummyCommand.

  return t;
}

}  // namespace

std::array<CommandHandler, 256> CommandHandlerTable = BuildCommandHandlerTable();

}  // namespace zel
