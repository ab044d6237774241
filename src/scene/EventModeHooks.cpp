#include "scene/EventModeHooks.h"

namespace zel {

namespace {

EventModeRecord g_record;

// The recorder also stands in while the program runs without the owners'
// functions, so its log keeps only its latest entries.
constexpr size_t kMaxLogEntries = 4096;

void Log(std::string line) {
  std::vector<std::string>& calls = g_record.calls;
  if (calls.size() >= kMaxLogEntries) calls.erase(calls.begin(), calls.begin() + kMaxLogEntries / 2);
  calls.push_back(std::move(line));
}

std::string Join(const char* what, std::initializer_list<int> values) {
  std::string line = what;
  for (int v : values) line += " " + std::to_string(v);
  return line;
}

void RecClearCurrentVoiceName() { Log("ClearCurrentVoiceName"); }
int RecOnWindowButtonClick(int press, int probe) {
  Log(Join("OnWindowButtonClick", {press, probe}));
  return g_record.windowButtonClick;
}
int RecOnChoiceClick(int window) {
  Log(Join("OnChoiceClick", {window}));
  return g_record.choiceClick;
}
int RecOnSetButtonClick(int press, int probe) {
  Log(Join("OnSetButtonClick", {press, probe}));
  return g_record.setButtonClick;
}
int RecSelectCancelButton() {
  Log("SelectCancelButton");
  return g_record.cancelButton;
}
int RecToggleEventWindows(int showOnly, int byClick) {
  Log(Join("ToggleEventWindows", {showOnly, byClick}));
  return g_record.toggleWindows;
}
void RecStopVoiceOnAdvance() { Log("StopVoiceOnAdvance"); }
int RecOnBacklogButtonClick(int press) {
  Log(Join("OnBacklogButtonClick", {press}));
  return g_record.backlogButtonClick;
}
void RecOnBacklogVoiceClick() { Log("OnBacklogVoiceClick"); }
void RecCloseBacklog() { Log("CloseBacklog"); }
void RecStopSound(int channel) { Log(Join("StopSound", {channel})); }
void RecUpdateSoundFades() { Log("UpdateSoundFades"); }
int RecIsVoiceChannelIdle() { return g_record.voiceIdle; }
void RecCloseAviMovie() { Log("CloseAviMovie"); }
const EventModeHooks kRecorderHooks = {
    RecOnWindowButtonClick,   RecOnChoiceClick,       RecOnSetButtonClick,
    RecSelectCancelButton,    RecToggleEventWindows,  RecStopVoiceOnAdvance,
    RecOnBacklogButtonClick,  RecOnBacklogVoiceClick, RecCloseBacklog,
    RecClearCurrentVoiceName, RecStopSound,           RecUpdateSoundFades,
    RecIsVoiceChannelIdle,    RecCloseAviMovie,
};

const EventModeHooks* g_hooks = &kRecorderHooks;

}  // namespace

const EventModeHooks& EventModeServices() { return *g_hooks; }

void SetEventModeHooks(const EventModeHooks* hooks) { g_hooks = hooks ? hooks : &kRecorderHooks; }

EventModeRecord& EventModeRecorder() { return g_record; }

void ResetEventModeRecorder() { g_record = EventModeRecord(); }

}  // namespace zel
