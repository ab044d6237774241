/*
 * Carries out script commands that act on the window, the message display and the state of the
 * game. Apart from debug, which reads raw text at the root frame's cursor, the handlers find their
 * arguments already split into slots, and they reach the rest of the game through the hook table
 * that Sys() returns. Some act at once, while others only leave a request in shared state such as
 * PendingState or ScriptMode. Computations put their result in reg. TitleText and MemoText outlive
 * the command that sets them, so memo builds its caption on the title stored last.
 */
#include "script/SystemCommands.h"

#include <cstdio>
#include <cstring>

#include "app/AppBase.h"
#include "platform/crt.h"
#include "platform/shell.h"
#include "savedata/ReadMarks.h"
#include "savedata/SystemSettings.h"
#include "scene/EventMode.h"
#include "scene/SceneWords.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptLexer.h"
#include "script/ScriptLoader.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"
#include "script/SystemCommandHooks.h"
#include "script/VariableCommands.h"

namespace zel {

char TitleText[kTitleTextSize] = {};
char MemoText[kTitleTextSize] = {};

namespace {

constexpr int kCaptionSize = 256;  // what GetWindowTextA reads of the caption
// Font heights the settings file accepts; fnt keeps to them.
constexpr int32_t kMinFontHeight = 8;
constexpr int32_t kMaxFontHeight = 128;

const SystemCommandHooks& Sys() { return SystemCommandServices(); }

// Argument k as text when it is a string, else empty.
const char* ArgString(int k) { return ArgType(k) == ARG_STRING ? ArgText(k) : ""; }

void UncheckSkipToChoice() { Sys().CheckMainMenuItem(kSkipToChoiceMenuItem, MF_BYCOMMAND | MF_UNCHECKED); }

// The backlog is emptied and the current window starts a fresh page.
void ClearBacklogAndPage() {
  FreeNodeList(&BacklogList);
  Sys().ResetBacklogCounters();
  Sys().ResetMessageText();
}

// debug shows something only while the integer or float dbg is not 0.
bool DebugOutputOn() {
  // dbg is looked up on each call, so a script can switch the output on and off while it runs. A
  // missing dbg or one holding text counts as off.
  const CScriptNode* dbg = FindNode("dbg", &ScriptVarList);
  if (!dbg) return false;
  if (dbg->m_cType == NODE_INT) return NodeInt(dbg) != 0;
  if (dbg->m_cType == NODE_FLOAT) return NodeFloat(dbg) != 0.0f;
  return false;
}

void ShowVariable(const char** cursor) {
  ++*cursor;  // the sign: the variable's own type decides how it is shown
  char name[kTokenSize];
  ReadIdentifier(cursor, name);
  const CScriptNode* var = FindNode(name, &ScriptVarList);
  if (!var) {
    ScriptFaultF(kCapDebugCommand, "変数 %s は宣言されていません。", name);
    return;
  }
  switch (var->m_cType) {
    case NODE_STRING:
      ScriptFaultF(kCapDebugCommand, "文字列変数 %s の値は %s です。", name, NodeText(var));
      break;
    case NODE_INT:
      ScriptFaultF(kCapDebugCommand, "整数変数 %s の値は %d です。", name, NodeInt(var));
      break;
    case NODE_FLOAT:
      ScriptFaultF(kCapDebugCommand, "整数変数 %s の値は %f です。", name, double(NodeFloat(var)));
      break;
    default:
      ScriptFaultF(kCapDebugCommand, "%s は表示できません。", name);
      break;
  }
}

void ShowNumber(const char** cursor) {
  char token[kNumberTokenSize];
  ReadNumberToken(cursor, token);
  // The point decides the type: 1.5 is shown as 1.500000, while 15 stays 15.
  if (std::strchr(token, '.'))
    ScriptFaultF(kCapDebugCommand, "%f", double(ParseFloatText(token, nullptr)));
  else
    ScriptFaultF(kCapDebugCommand, "%d", ParseIntText(token, nullptr));
}

// The index of the largest (or smallest) integer argument, the first of equals.
int ExtremeArgIndex(bool largest) {
  // Slot 0 starts as the best and the scan stops at the first unused slot. Both comparisons are
  // strict, so a later equal value does not replace an earlier one: 3, 7, 7 gives index 1 for the
  // largest.
  int best = 0;
  for (int k = 1; k < kCommandArgCount && ArgType(k) != ARG_NONE; ++k) {
    if (largest ? ArgInt(k) > ArgInt(best) : ArgInt(k) < ArgInt(best)) best = k;
  }
  return best;
}

void OpenWithDesktop(const char* target) {
  switch (plat::ShellOpen(target)) {
    case plat::SHELL_OPENED:
      break;
    case plat::SHELL_REFUSED:
      ScriptFaultF(kCapDebug,
                   "「%s」は開けません。\n開けるのは http:// か https:// で始まるアドレスと、"
                   "ゲームフォルダの中にある文書ファイルだけです。",
                   target);
      break;
    case plat::SHELL_FAILED:
      ScriptFaultF(kCapDebug, "「%s」を開くプログラムを起動できませんでした。", target);
      break;
  }
}

}  // namespace

void CmdDebug() {
  // The cursor can be null. An empty text then stands in, so the parsing below needs no further
  // checks, and the cursor stays null at the end.
  char* start = RootScriptFrame.m_pTextCursor;
  const char* p = start ? start : "";
  if (DebugOutputOn() && *p == '(') {
    ++p;
    SkipBlanks(&p);
    if (*p == '!' || *p == '$' || *p == '%') {
      ShowVariable(&p);
    } else if (*p == '"') {
      ++p;
      char text[kTokenSize];
      ReadQuotedString(&p, text);
      ScriptFault(kCapDebugCommand, text);
    } else {
      ShowNumber(&p);
    }
  }
  // Runs with the output off as well, because the raw text has to be passed over either way;
  // otherwise the cursor would still stand on this command's arguments.
  SkipToLineEnd(&p);
  // p is a const pointer, so its progress is carried back as an offset from the writable start.
  if (start) RootScriptFrame.m_pTextCursor = start + (p - start);
}

void CmdTitle() {
  CopyTextBounded(TitleText, sizeof TitleText, ArgString(0));
  // A new title discards the memo of the old one, and the caption shows the title alone.
  MemoText[0] = 0;
  Sys().SetMainWindowText(TitleText);
}

void CmdMemo() {
  CopyTextBounded(MemoText, sizeof MemoText, ArgString(0));
  char caption[kCaptionSize];
  if (MemoText[0])
    std::snprintf(caption, sizeof caption, "%s － %s", TitleText, MemoText);
  else
    std::snprintf(caption, sizeof caption, "%s", TitleText);
  // The caption is set only when it differs from the one on the window, so repeating a memo
  // changes nothing. Two texts of at most 63 bytes and the separator fit well within the buffer.
  char current[kCaptionSize] = {};
  Sys().GetMainWindowText(current, kCaptionSize);
  if (std::strcmp(caption, current) != 0) Sys().SetMainWindowText(caption);
}

void CmdMode() { ScriptMode = ArgInt(0); }

// Quitting takes the route of WM_CLOSE, as a click on the window's close box does, so the handler
// of that message decides what follows.
void CmdExit() { Sys().PostMainWindowMessage(WM_CLOSE, 0, 0); }

void CmdPause() {
  if (SkipMode == 0 || SkipMode == 1) PendingState = PND_PAUSE;
}

void CmdWait() {
  // Start and length are both stored before PND_WAIT is requested, so whoever serves the wait
  // finds them ready. An argument of 1500 stores 1500, and -5 stores 0.
  WaitStartTime = GetApp()->GetTime();
  // A negative length would be a wait of weeks that only skipping ends.
  WaitDuration = ArgInt(0) > 0 ? uint32_t(ArgInt(0)) : 0;
  PendingState = PND_WAIT;
}

void CmdBacktitle() {
  const SystemCommandHooks& sys = Sys();
  // Neither a running nor a forbidden skip may carry over from the scene being left, so the mode
  // and its menu tick are reset together.
  SkipMode = SKIP_NORMAL;
  UncheckSkipToChoice();
  if (sys.IsMusicNamed()) sys.StopSound(0);
  for (int channel = 1; channel <= 3; ++channel) sys.StopSound(channel);
  PendingState = PND_MOVIE;
  sys.CloseAviMovie();
  ClearBacklogAndPage();
  // The title script replaces the macros, so macro calls still running end first.
  EndAllMacroFrames();
  StartScriptFile("TITLE", "START");
  SaveReadMarks(ScriptHost.pszProgramDir);
  // Calls made by the abandoned script must not be returned to, so the call stack is cut back to
  // "top".
  PopNodesTo(&ScriptCallStack, "top");
  sys.SetMainWindowText(TitleText);
  sys.RestartEventMode();
  sys.SetMode01Var();
}

void CmdFloat() {
  const SystemCommandHooks& sys = Sys();
  // Numbers without a case, such as 9 and 10, do nothing.
  switch (ArgInt(0)) {
    case 1:
      sys.OpenSaveScreen();
      break;
    case 2:
      sys.OpenLoadScreen();
      break;
    case 3:
      sys.RunCGMode();
      break;
    case 4:
      sys.RunHMode();
      break;
    case 5:
      sys.RunBGMMode();
      break;
    case 6:
      sys.RunEndMode();
      break;
    case 7:
      sys.QuickSave();
      break;
    case 8:
      sys.QuickLoad();
      break;
    case 11:
      OpenWithDesktop(ArgString(1));
      break;
  }
}

void CmdFnt() {
  int32_t height = ArgInt(0);
  // Checked before anything changes, so a refused height leaves colour and shadow as they were
  // too. Both limits, 8 and 128, are accepted.
  if (height < kMinFontHeight || height > kMaxFontHeight) {
    ScriptFaultF(kCapDebug, "fntコマンドのフォントサイズ %d は使えません（%d～%d）。", height, kMinFontHeight,
                 kMaxFontHeight);
    return;
  }
  COLORREF colour = COLORREF(ArgInt(1));
  uint32_t shadow = ShadowWord;
  // A2 goes into the top byte and the low 24 bits of A3 below it: 128 and 0x123456 give
  // 0x80123456. With A2 at 0 the present shadow is kept and A3 is ignored.
  if (ArgInt(2) != 0) shadow = (uint32_t(ArgInt(2)) << 24) | (uint32_t(ArgInt(3)) & 0x00FFFFFFu);
  if (height == SystemSettings.FontSize && colour == TextColor && shadow == ShadowWord) return;
  const SystemCommandHooks& sys = Sys();
  // The new font is created from the stored settings, so these are updated first, and the cell
  // width can be measured only once that font exists.
  sys.DeleteDisplayFont();
  SystemSettings.FontSize = height;
  TextColor = colour;
  ShadowWord = shadow;
  sys.CreateDisplayFont(SystemSettings.FontFace, SystemSettings.FontSize);
  SystemSettings.TextFontSize = sys.GetFontCellWidth();
}

void CmdSaveEnable() { Sys().EnableSaveMenu(); }
void CmdSaveDisable() { Sys().DisableSaveMenu(); }
void CmdLoadEnable() { Sys().EnableLoadMenu(); }
void CmdLoadDisable() { Sys().DisableLoadMenu(); }

void CmdSkipEnable() { ChangeSkipMode(SKIP_NORMAL, UncheckSkipToChoice); }
void CmdSkipDisable() { ChangeSkipMode(SKIP_FORBIDDEN, UncheckSkipToChoice); }

// reg takes the position of the winning argument, counted from 0, and not its value: 3, 9, 5
// leaves 1.
void CmdMax() { SetRegInt(ExtremeArgIndex(true)); }
void CmdMin() { SetRegInt(ExtremeArgIndex(false)); }

void CmdNum() {
  const char* text = ArgType(0) == ARG_STRING ? ArgText(0) : "０";
  char half[kCommandArgSize];
  // The first byte alone decides: text starting with a full-width character is converted to half
  // width, while text starting with an ASCII digit is parsed as it stands.
  if (IsSjisLeadByte(static_cast<unsigned char>(text[0]))) text = ToHalfWidth(half, text);
  SetRegInt(ParseIntText(text, nullptr));
}

void CmdStr() {
  char number[64];
  switch (ArgType(0)) {
    case ARG_INT:
      IntToText(number, ArgInt(0));
      break;
    case ARG_FLOAT:
      FloatToText(number, ArgFloat(0));
      break;
    default:
      std::strcpy(number, "0");
      break;
  }
  // A character can double in size when made full width: 63 characters and the terminator need 127
  // bytes, and 129 are there.
  char wide[2 * sizeof number + 1];
  SetRegText(ToFullWidth(wide, number));
}

void CmdRand() {
  if (ArgType(0) != ARG_INT || ArgInt(0) < 0) {
    ScriptFault(kCapDebug, "randコマンドの引数が不正です。");
    return;
  }
  // Seeded again for every draw: draws within the same second are equal.
  plat::crt_srand(GetTimeSeconds());
  // The bound itself can be drawn: an argument of 5 divides by 6 and yields 0 to 5. The sum is 64
  // bits wide because 2147483647 + 1 would overflow an int32_t.
  int64_t range = int64_t(ArgInt(0)) + 1;
  SetRegInt(int32_t(plat::crt_rand() % range));
}

void CmdClrBacklog() { ClearBacklogAndPage(); }

}  // namespace zel
