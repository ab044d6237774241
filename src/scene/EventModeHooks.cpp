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

void RecDrawMsgWindow(int window, int layer, int present) {
  Log(Join("DrawMsgWindow", {window, layer, present}));
}
void RecClearMessageText() { Log("ClearMessageText"); }
void RecClearNamePlate() { Log("ClearNamePlate"); }
void RecResetBracketDepth() { Log("ResetBracketDepth"); }
void RecClearCurrentVoiceName() { Log("ClearCurrentVoiceName"); }
void RecRunMessageTypewriter() { Log("RunMessageTypewriter"); }
int RecGetShadowOffset() { return g_record.shadowOffset; }
void RecClearScreens() { Log("ClearScreens"); }
void RecSetDisplayScreenCurrent() { Log("SetDisplayScreenCurrent"); }
void RecCopyComposeToDisplay(int x, int y, int width, int height) {
  Log(Join("CopyComposeToDisplay", {x, y, width, height}));
}
void RecBlitFramePart(CImageRecord*, int sx, int sy, int width, int height, int x, int y) {
  Log(Join("BlitFramePart", {sx, sy, width, height, x, y}));
}
void RecDrawIconFrame(CImageRecord*, int x, int y, int stripFrame) {
  Log(Join("DrawIconFrame", {x, y, stripFrame}));
}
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
void RecEnableSaveMenu() { Log("EnableSaveMenu"); }
void RecEnableLoadMenu() { Log("EnableLoadMenu"); }
void RecGetMouseXY(int* x, int* y) {
  *x = g_record.mouseX;
  *y = g_record.mouseY;
}

const EventModeHooks kRecorderHooks = {
    RecDrawMsgWindow,
    RecClearMessageText,
    RecClearNamePlate,
    RecResetBracketDepth,
    RecClearCurrentVoiceName,
    RecRunMessageTypewriter,
    RecGetShadowOffset,
    RecClearScreens,
    RecSetDisplayScreenCurrent,
    RecCopyComposeToDisplay,
    RecBlitFramePart,
    RecDrawIconFrame,
    RecOnWindowButtonClick,
    RecOnChoiceClick,
    RecOnSetButtonClick,
    RecSelectCancelButton,
    RecToggleEventWindows,
    RecStopVoiceOnAdvance,
    RecOnBacklogButtonClick,
    RecOnBacklogVoiceClick,
    RecCloseBacklog,
    RecStopSound,
    RecUpdateSoundFades,
    RecIsVoiceChannelIdle,
    RecCloseAviMovie,
    RecEnableSaveMenu,
    RecEnableLoadMenu,
    RecGetMouseXY,
};

const EventModeHooks* g_hooks = &kRecorderHooks;

}  // namespace

const EventModeHooks& EventModeServices() { return *g_hooks; }

void SetEventModeHooks(const EventModeHooks* hooks) { g_hooks = hooks ? hooks : &kRecorderHooks; }

EventModeRecord& EventModeRecorder() { return g_record; }

void ResetEventModeRecorder() { g_record = EventModeRecord(); }

}  // namespace zel
