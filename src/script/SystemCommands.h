// System commands: the debug output (raw command 1) and commands 128 to 157:
// window title and memo, script mode, quitting, pauses and timed waits, the
// return to the title, the save, load and gallery screens, the message font,
// the save, load and skip permissions, the computations whose results go to
// reg, and clearing the backlog.
#pragma once

#include "app/common.h"

namespace zel {

constexpr size_t kTitleTextSize = 64;  // 63 characters and the terminator

// The window title and the memo shown after it (also the save screen's default comment).
extern char TitleText[kTitleTextSize];
extern char MemoText[kTitleTextSize];

// Caption of the boxes of debug.
inline constexpr const char kCapDebugCommand[] = "debugコマンド実行";

void CmdDebug();        // 1
void CmdTitle();        // 128
void CmdMemo();         // 129
void CmdMode();         // 132
void CmdExit();         // 136
void CmdPause();        // 137
void CmdWait();         // 138
void CmdBacktitle();    // 141
void CmdFloat();        // 142
void CmdFnt();          // 143
void CmdSaveEnable();   // 146
void CmdSaveDisable();  // 147
void CmdLoadEnable();   // 148
void CmdLoadDisable();  // 149
void CmdSkipEnable();   // 150
void CmdSkipDisable();  // 151
void CmdMax();          // 152
void CmdMin();          // 153
void CmdNum();          // 154
void CmdStr();          // 155
void CmdRand();         // 156
void CmdClrBacklog();   // 157
// menu, snap, set, layer, msg, call, ret, save and load (130, 131, 133-135,
// 139, 140, 144, 145) have no effect: they keep DummyCommand.

}  // namespace zel
