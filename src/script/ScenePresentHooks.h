// What the interpreter hands to scene presentation.
//
// The statement executor composes message lines, speaker names and choice lists
// itself; the message windows, the typewriter, the backlog and the choice table
// belong to scene presentation. Everything the executor reads from or gives to
// that side goes through this table of functions. Scene presentation installs its
// own functions at start-up (SetScenePresentHooks); until then, and in tests, a
// recorder stands in: it keeps stand-in values for the event-mode words and logs
// every call, so that a test can see what was handed over.
#pragma once

#include <string>
#include <vector>

#include "app/common.h"

namespace zel {

// Pending states the interpreter sets (the values of event mode's PendingState).
constexpr int PND_NONE = 0;
constexpr int PND_SLCT = 32;
constexpr int PND_TYPING = 0x80;

// Slots of the choice table and the label size of one choice.
constexpr int kChoiceSlots = 15;
constexpr int kChoiceLabelSize = 256;

// The current window's text geometry, read when a choice block is laid out.
struct ScriptWindowGeometry {
  int cursorX;  // text cursor, relative to the window
  int cursorY;
  int pitchX;        // extra character spacing
  int columns;       // characters per line
  int lineHeight;    // extra line spacing + FontSize
  int textFontSize;  // glyph cell width (TextFontSize)
};

// One laid-out choice as the choice table keeps it.
struct ScriptChoice {
  short x, y, width, height;
  char label[kChoiceLabelSize];
};

struct ScenePresentHooks {
  // --- Event-mode words ---
  int (*GetPendingState)();
  void (*SetPendingState)(int state);
  int (*GetSkipMode)();
  // CurrentWindow: index in WindowTable, -1 for none.
  int (*GetCurrentWindow)();
  // Number of records in WindowTable before its end marker (0 when there is no table).
  int (*GetWindowCount)();
  // Window selection line: the selected window takes over the visibility of the
  // current one and becomes CurrentWindow. Called only with an existing window.
  void (*SelectWindow)(int window);

  // --- Message text state ---
  // 1 when MessageTextBuffer holds no text.
  int (*IsMessageTextEmpty)();
  int (*GetContinueFlag)();

  // --- Text lines (called only while a current window exists, unless noted) ---
  // The current window, when not shown, gets visibility 1 and is drawn
  // (DrawMsgWindow(window, 1, 1)). Also used by choice blocks.
  void (*ShowCurrentWindow)();
  // A speaker name has been read: NamePlateBuffer := name (at most 31 bytes; the
  // executor has cut it already); the window's column becomes 0, its line 1, its
  // text cursor x its origin x, its text cursor y one line height lower.
  void (*SetSpeakerName)(const char* name);
  // The new-line escape while a line is expanded: the window's line + 1, column 0.
  void (*NewTextLine)();
  // Logs a text in the backlog (AddBacklogText). Called with or without a window.
  void (*AddBacklogText)(const char* text);
  // The expanded line in TextOutBuffer is ready: a closed window becomes hidden;
  // with ContinueFlag set the page is shown again before typing (the window area
  // redrawn, the name printed, MessageTextBuffer laid out, buttons drawn, the window
  // presented and shown, ContinueFlag := 0), else the window's column and line
  // become 0; then SetGraphicCommand(75, CurrentWindow) queues the typewriter. The
  // executor sets PND_TYPING itself right after.
  void (*BeginTyping)();
  // AutoCharCount := charCount and AutoDeadline := deadline.
  void (*SetAutoAdvance)(int charCount, DWORD deadline);
  // AutoCharMs, AutoAddSeconds and AutoMinSeconds of the settings.
  void (*GetAutoAdvanceSettings)(int* charMs, int* addSeconds, int* minSeconds);

  // --- Empty lines while the script mode is 2 ---
  // "\n" is appended to MessageTextBuffer; the window's column becomes 0 and its
  // cursor x its origin x; its line + 1 with the cursor one line height lower while
  // the line stays below the window's line count, else cursor y := origin y, line 0.
  void (*AppendMessageLineBreak)();

  // --- Choice blocks ---
  // Fills out with the current window's geometry; 0 when there is no current window.
  int (*GetWindowGeometry)(ScriptWindowGeometry* out);
  // The choice table receives the 15 laid-out slots and ChoiceCount := count; the
  // highlighted choice becomes -1; the choices are drawn into the composition screen
  // (DrawChoiceList(1, 1, composition screen, window)), the window rectangle is
  // presented and the cursor is moved to the first choice (MoveCursorToFirstChoice).
  void (*ShowChoices)(const ScriptChoice* slots, int count);
};

// The functions in use (the recorder until scene presentation installs its own).
const ScenePresentHooks& ScenePresent();
// Installs a table; null brings the recorder back.
void SetScenePresentHooks(const ScenePresentHooks* hooks);

// The recorder's stand-in words and its log of calls, one text per call:
// "ShowCurrentWindow", "SetSpeakerName NAME", "NewTextLine", "AddBacklogText TEXT",
// "BeginTyping", "SetAutoAdvance COUNT", "AppendMessageLineBreak", "SelectWindow N",
// "ShowChoices COUNT" (texts stay in CP932; the latest 2048 to 4096 calls are kept).
struct ScenePresentRecord {
  int pendingState = PND_NONE;
  int skipMode = 1;
  int currentWindow = -1;
  int windowCount = 0;
  int messageTextEmpty = 1;
  int continueFlag = 0;
  ScriptWindowGeometry geometry = {10, 20, 2, 20, 24, 20};
  int autoCharMs = 100;
  int autoAddSeconds = 1;
  int autoMinSeconds = 3;
  int autoCharCount = 0;
  DWORD autoDeadline = 0;
  std::string namePlate;
  std::vector<std::string> backlog;
  std::vector<ScriptChoice> choices;  // the 15 slots of the last choice block
  int choiceCount = 0;
  std::vector<std::string> calls;
};
ScenePresentRecord& ScenePresentRecorder();
// Puts the recorder back to its initial values.
void ResetScenePresentRecorder();

}  // namespace zel
