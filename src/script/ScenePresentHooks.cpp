/*
 * Routes the interpreter's presentation calls through one table pointer, which starts at the
 * recorder's table and is never null. The recorder's functions all work on a single shared record:
 * getters return fields a test can preset, while most actions append a line to its call log, some
 * also storing their arguments. A test sets the record's fields, runs script code, then reads the
 * record back.
 */
#include "script/ScenePresentHooks.h"

#include <cstring>

namespace zel {

namespace {

ScenePresentRecord g_record;

// The recorder also stands in while the program runs without scene presentation,
// so its logs keep only their latest entries.
constexpr size_t kMaxLogEntries = 4096;

// Drops the oldest half before an append: at 4096 entries the first 2048 go, so the log then grows
// from 2048 again.
void Trim(std::vector<std::string>* log) {
  if (log->size() >= kMaxLogEntries) log->erase(log->begin(), log->begin() + kMaxLogEntries / 2);
}

void Log(const char* what, const std::string& detail = std::string()) {
  Trim(&g_record.calls);
  std::string line = what;
  if (!detail.empty()) line += " " + detail;
  g_record.calls.push_back(line);
}

int RecGetPendingState() { return g_record.pendingState; }
void RecSetPendingState(int state) { g_record.pendingState = state; }
int RecGetSkipMode() { return g_record.skipMode; }
int RecGetCurrentWindow() { return g_record.currentWindow; }
int RecGetWindowCount() { return g_record.windowCount; }
void RecSelectWindow(int window) {
  g_record.currentWindow = window;
  Log("SelectWindow", std::to_string(window));
}
int RecIsMessageTextEmpty() { return g_record.messageTextEmpty; }
int RecGetContinueFlag() { return g_record.continueFlag; }
void RecShowCurrentWindow() { Log("ShowCurrentWindow"); }
void RecSetSpeakerName(const char* name) {
  g_record.namePlate = name;
  Log("SetSpeakerName", name);
}
void RecNewTextLine() { Log("NewTextLine"); }
void RecAddBacklogText(const char* text) {
  Trim(&g_record.backlog);
  g_record.backlog.push_back(text);
  Log("AddBacklogText", text);
}
void RecBeginTyping() { Log("BeginTyping"); }
void RecSetAutoAdvance(int charCount, DWORD deadline) {
  g_record.autoCharCount = charCount;
  g_record.autoDeadline = deadline;
  Log("SetAutoAdvance", std::to_string(charCount));
}
void RecGetAutoAdvanceSettings(int* charMs, int* addSeconds, int* minSeconds) {
  *charMs = g_record.autoCharMs;
  *addSeconds = g_record.autoAddSeconds;
  *minSeconds = g_record.autoMinSeconds;
}
void RecAppendMessageLineBreak() {
  g_record.messageTextEmpty = 0;
  Log("AppendMessageLineBreak");
}
int RecGetWindowGeometry(ScriptWindowGeometry* out) {
  // The record starts with window -1 and count 0, so this returns 0 and leaves out untouched until
  // both are set.
  if (g_record.currentWindow < 0 || g_record.currentWindow >= g_record.windowCount) return 0;
  *out = g_record.geometry;
  return 1;
}
void RecShowChoices(const ScriptChoice* slots, int count) {
  // Copies all 15 slots whatever count says, so slots must point to a full table.
  g_record.choices.assign(slots, slots + kChoiceSlots);
  g_record.choiceCount = count;
  Log("ShowChoices", std::to_string(count));
}

// Initialised by position: the order must match the members of ScenePresentHooks, since swapping
// two entries of the same signature would still compile.
const ScenePresentHooks kRecorderHooks = {
    RecGetPendingState,
    RecSetPendingState,
    RecGetSkipMode,
    RecGetCurrentWindow,
    RecGetWindowCount,
    RecSelectWindow,
    RecIsMessageTextEmpty,
    RecGetContinueFlag,
    RecShowCurrentWindow,
    RecSetSpeakerName,
    RecNewTextLine,
    RecAddBacklogText,
    RecBeginTyping,
    RecSetAutoAdvance,
    RecGetAutoAdvanceSettings,
    RecAppendMessageLineBreak,
    RecGetWindowGeometry,
    RecShowChoices,
};

const ScenePresentHooks* g_hooks = &kRecorderHooks;

}  // namespace

const ScenePresentHooks& ScenePresent() { return *g_hooks; }

// Only the pointer is kept, so the installed table must outlive its use.
void SetScenePresentHooks(const ScenePresentHooks* hooks) { g_hooks = hooks ? hooks : &kRecorderHooks; }

ScenePresentRecord& ScenePresentRecorder() { return g_record; }

// Assigns in place, so references from ScenePresentRecorder stay valid; the installed table is
// unchanged.
void ResetScenePresentRecorder() { g_record = ScenePresentRecord(); }

}  // namespace zel
