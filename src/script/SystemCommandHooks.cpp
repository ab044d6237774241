/*
 * Routes the system commands' outside calls through one replaceable table. Its default functions
 * write a text line per action to a shared record and answer from fields of that record, so a test
 * sets the answers first, runs a command and then reads the log. Installing a table leaves the
 * record as it is.
 */
#include "script/SystemCommandHooks.h"

#include <algorithm>
#include <cstring>

namespace zel {

namespace {

SystemCommandRecord g_record;

// The recorder also stands in while the program runs without the owners, so its
// log keeps only its latest entries.
constexpr size_t kMaxLogEntries = 4096;

void Log(std::string call) {
  std::vector<std::string>& log = g_record.calls;
  // Dropping the older half at once means the remaining entries are moved once in 2048 calls
  // rather than on each one. The log then holds 2049 entries after the push.
  if (log.size() >= kMaxLogEntries) log.erase(log.begin(), log.begin() + kMaxLogEntries / 2);
  log.push_back(std::move(call));
}

void RecSetMainWindowText(const char* text) {
  Log(std::string("SetMainWindowText ") + text);
  // Kept so that RecGetMainWindowText can hand the caption back; text must not be null.
  g_record.caption = text;
  ++g_record.captionSets;
}
// Returns the bytes copied without the terminator: caption "ABCDE" with size 4 gives "ABC" and 3.
// A size of 0 or less leaves the buffer unwritten.
int RecGetMainWindowText(char* buffer, int size) {
  if (size <= 0) return 0;
  size_t n = std::min(g_record.caption.size(), size_t(size - 1));
  std::memcpy(buffer, g_record.caption.data(), n);
  buffer[n] = 0;
  return int(n);
}
// Only the message number reaches the log; both parameters are dropped.
void RecPostMainWindowMessage(UINT message, WPARAM, LPARAM) {
  Log("PostMainWindowMessage " + std::to_string(message));
}
void RecCheckMainMenuItem(UINT item, UINT flags) {
  Log("CheckMainMenuItem " + std::to_string(item) + " " + std::to_string(flags));
}
int RecOpenSaveScreen() {
  Log("OpenSaveScreen");
  // One field answers for both screens and for quick save and load, so a test that needs different
  // answers must change it between the calls.
  return g_record.screenResult;
}
int RecOpenLoadScreen() {
  Log("OpenLoadScreen");
  return g_record.screenResult;
}
void RecRunCGMode() { Log("RunCGMode"); }
void RecRunHMode() { Log("RunHMode"); }
void RecRunBGMMode() { Log("RunBGMMode"); }
void RecRunEndMode() { Log("RunEndMode"); }
int RecQuickSave() {
  Log("QuickSave");
  return g_record.screenResult;
}
int RecQuickLoad() {
  Log("QuickLoad");
  return g_record.screenResult;
}
void RecEnableSaveMenu() { Log("EnableSaveMenu"); }
void RecDisableSaveMenu() { Log("DisableSaveMenu"); }
void RecEnableLoadMenu() { Log("EnableLoadMenu"); }
void RecDisableLoadMenu() { Log("DisableLoadMenu"); }
void RecRestartEventMode() { Log("RestartEventMode"); }
void RecSetMode01Var() { Log("SetMode01Var"); }
// Answers without a log entry, as do RecGetMainWindowText and RecGetFontCellWidth, so queries do
// not show among the recorded actions.
int RecIsMusicNamed() { return g_record.musicNamed; }
void RecStopSound(int channel) { Log("StopSound " + std::to_string(channel)); }
void RecCloseAviMovie() { Log("CloseAviMovie"); }
void RecResetBacklogCounters() { Log("ResetBacklogCounters"); }
void RecResetMessageText() { Log("ResetMessageText"); }
void RecDeleteDisplayFont() { Log("DeleteDisplayFont"); }
void RecCreateDisplayFont(const char* face, int height) {
  Log(std::string("CreateDisplayFont ") + face + " " + std::to_string(height));
}
int RecGetFontCellWidth() { return g_record.cellWidth; }

// Filled by position, so the order must match the members of SystemCommandHooks. Many entries
// share one signature, and swapping two of those would still compile.
const SystemCommandHooks kRecorderHooks = {
    RecSetMainWindowText,
    RecGetMainWindowText,
    RecPostMainWindowMessage,
    RecCheckMainMenuItem,
    RecOpenSaveScreen,
    RecOpenLoadScreen,
    RecRunCGMode,
    RecRunHMode,
    RecRunBGMMode,
    RecRunEndMode,
    RecQuickSave,
    RecQuickLoad,
    RecEnableSaveMenu,
    RecDisableSaveMenu,
    RecEnableLoadMenu,
    RecDisableLoadMenu,
    RecRestartEventMode,
    RecSetMode01Var,
    RecIsMusicNamed,
    RecStopSound,
    RecCloseAviMovie,
    RecResetBacklogCounters,
    RecResetMessageText,
    RecDeleteDisplayFont,
    RecCreateDisplayFont,
    RecGetFontCellWidth,
};

const SystemCommandHooks* g_hooks = &kRecorderHooks;

}  // namespace

const SystemCommandHooks& SystemCommandServices() { return *g_hooks; }

// The table is not copied and must stay alive while installed.
void SetSystemCommandHooks(const SystemCommandHooks* hooks) { g_hooks = hooks ? hooks : &kRecorderHooks; }

SystemCommandRecord& SystemCommandRecorder() { return g_record; }

// Also returns the caption and the preset answers to their defaults, so a test sets its answers
// after this call. The installed table stays.
void ResetSystemCommandRecorder() { g_record = SystemCommandRecord(); }

}  // namespace zel
