/*
 * Lets the interpreter drive the message windows through a table of small functions. Those that
 * touch a window work on the current record and leave it alone when there is none. SelectWindow
 * changes which record that is, the name and line functions move its cursor, and BeginTyping
 * prepares the page and queues the typewriter command. ContinueFlag decides there whether the page
 * starts afresh or goes on.
 */
#include "scene/SceneTextHooks.h"

#include "graphics/SpriteLayer.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "script/ScenePresentHooks.h"

namespace zel {

namespace {

int GetPending() { return PendingState; }
void SetPending(int state) { PendingState = state; }
int GetSkip() { return SkipMode; }
int GetWindow() { return CurrentWindow; }
int WindowCount() { return TableCount(WindowTable); }

void SelectWindow(int window) {
  CMsgWindowRecord* next = GetWindowRecord(window);
  if (!next) return;
  // The new window takes over the old one's visibility, so switching neither shows nor hides the
  // message display.
  if (CMsgWindowRecord* cur = GetCurrentWindowRecord()) next->cVisible = cur->cVisible;
  CurrentWindow = window;
}

int IsPageEmpty() { return MessageTextLength() == 0 ? 1 : 0; }
int GetContinue() { return ContinueFlag; }

void ShowCurrentWindow() {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  // A window that is already shown is not drawn again.
  if (!w || w->cVisible == 1) return;
  w->cVisible = 1;
  DrawMsgWindow(w, 1, 1);
}

void SetSpeakerName(const char* name) {
  SetNamePlate(name);
  if (CMsgWindowRecord* w = GetCurrentWindowRecord()) {
    w->cColumn = 0;
    w->cLine = 1;
    w->sCursorX = w->sOriginX;
    // The step is relative to the present position, not to the origin: with a line height of 24, a
    // cursor at 400 moves to 424.
    w->sCursorY = static_cast<SHORT>(w->sCursorY + LineHeight(w));
  }
}

void NewTextLine() {
  if (CMsgWindowRecord* w = GetCurrentWindowRecord()) {
    // Only the counters move here; sCursorX and sCursorY keep their values.
    w->cLine = static_cast<signed char>(w->cLine + 1);
    w->cColumn = 0;
  }
}

void BeginTyping() {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return;
  // State 2 becomes 0, while 0 and 1 pass through unchanged.
  if (w->cVisible == 2) w->cVisible = 0;
  if (ContinueFlag == 0) {
    w->cColumn = 0;
    w->cLine = 0;
  } else {
    // The page is shown again; the message goes on after its text.
    RedrawWindowText(1, 1, nullptr);
    w->cVisible = 1;
    ContinueFlag = 0;
  }
  SetGraphicCommand(GC_TYPEWRITER, CurrentWindow);
}

void SetAutoAdvance(int charCount, DWORD deadline) {
  AutoCharCount = charCount;
  AutoDeadline = deadline;
}

void GetAutoAdvanceSettings(int* charMs, int* addSeconds, int* minSeconds) {
  *charMs = SystemSettings.AutoCharMs;
  *addSeconds = SystemSettings.AutoAddSeconds;
  *minSeconds = SystemSettings.AutoMinSeconds;
}

void AppendMessageLineBreak() {
  // The text gets two characters, a backslash and an n, not a line feed.
  AppendMessageTextZ("\\n");
  if (CMsgWindowRecord* w = GetCurrentWindowRecord()) WindowNewLine(w);
}

int GetWindowGeometry(ScriptWindowGeometry* out) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  // On 0 nothing has been written to out, so the result must be checked before its fields are
  // read.
  if (!w) return 0;
  out->cursorX = w->sCursorX;
  out->cursorY = w->sCursorY;
  out->pitchX = w->cPitchX;
  out->columns = w->cColumns;
  out->lineHeight = LineHeight(w);
  out->textFontSize = SystemSettings.TextFontSize;
  return 1;
}

ScenePresentHooks g_hooks;

}  // namespace

void InstallSceneTextHooks() {
  // The copy comes first so that entries not set below keep their present functions.
  g_hooks = ScenePresent();
  g_hooks.GetPendingState = GetPending;
  g_hooks.SetPendingState = SetPending;
  g_hooks.GetSkipMode = GetSkip;
  g_hooks.GetCurrentWindow = GetWindow;
  g_hooks.GetWindowCount = WindowCount;
  g_hooks.SelectWindow = SelectWindow;
  g_hooks.IsMessageTextEmpty = IsPageEmpty;
  g_hooks.GetContinueFlag = GetContinue;
  g_hooks.ShowCurrentWindow = ShowCurrentWindow;
  g_hooks.SetSpeakerName = SetSpeakerName;
  g_hooks.NewTextLine = NewTextLine;
  g_hooks.BeginTyping = BeginTyping;
  g_hooks.SetAutoAdvance = SetAutoAdvance;
  g_hooks.GetAutoAdvanceSettings = GetAutoAdvanceSettings;
  g_hooks.AppendMessageLineBreak = AppendMessageLineBreak;
  g_hooks.GetWindowGeometry = GetWindowGeometry;
  SetScenePresentHooks(&g_hooks);
}

}  // namespace zel
