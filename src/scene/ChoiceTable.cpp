/*
 * Holds the open selection in process-wide variables and gives bounded access to it. ShowChoices
 * fills the slots first, then sets the count and clears the highlight, and only then draws,
 * presents and moves the cursor, since drawing works from that state. Hit tests go from the used
 * count through the slot lookup to a screen rectangle, so a point is compared with open choices
 * only.
 */
#include "scene/ChoiceTable.h"

#include <cstring>

#include "graphics/VirtualScreen.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/SceneLinks.h"
#include "script/ScriptText.h"
#include "script/VariableCommands.h"

namespace zel {

CChoiceItem ChoiceTable[kChoiceSlots] = {};
int32_t ChoiceCount = 0;
int32_t ChoiceHighlight = -1;
int32_t TextChoiceFlag = 1;

void ResetChoiceTable() {
  std::memset(ChoiceTable, 0, sizeof ChoiceTable);
  ChoiceCount = 0;
  ChoiceHighlight = -1;
  TextChoiceFlag = 1;
}

int UsedChoiceCount() {
  if (ChoiceCount < 0) return 0;
  return ChoiceCount > kChoiceSlots ? kChoiceSlots : ChoiceCount;
}

CChoiceItem* GetChoiceItem(int i) {
  // As unsigned, -1 becomes a huge number, so this one test refuses both "no highlight" and an
  // index past the open choices.
  if (unsigned(i) >= unsigned(UsedChoiceCount())) return nullptr;
  return &ChoiceTable[i];
}

int SetChoiceCount(int32_t count) {
  ChoiceCount = count < 0 ? 0 : count > kChoiceSlots ? kChoiceSlots : count;
  return ChoiceCount;
}

int SetChoiceItem(int i, int x, int y, int width, int height, const char* label) {
  // The bound is the table size, not ChoiceCount, because slots may be filled before the count is
  // set.
  if (unsigned(i) >= unsigned(kChoiceSlots)) return 0;
  CChoiceItem& item = ChoiceTable[i];
  item.x = int16_t(x);
  item.y = int16_t(y);
  item.width = int16_t(width);
  item.height = int16_t(height);
  item.state[0] = item.state[1] = 0;
  CopyTextBounded(item.label, sizeof item.label, label ? label : "");
  return 1;
}

bool GetChoiceScreenRect(const CMsgWindowRecord* w, int i, RECT* out) {
  const CChoiceItem* item = GetChoiceItem(i);
  if (!w || !item) return false;
  // With the window at x 100, a choice at x 20 and width 50 spans 120 to 169, both ends included.
  const int x = w->sX + item->x, y = w->sY + item->y;
  *out = RECT{x, y, x + item->width - 1, y + item->height - 1};
  return true;
}

int FindChoiceAt(const CMsgWindowRecord* w, int x, int y) {
  const int n = UsedChoiceCount();
  for (int i = 0; i < n; ++i) {
    RECT r;
    if (GetChoiceScreenRect(w, i, &r) && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
  }
  return -1;
}

void SetSelectResult(int32_t n) { SetRegInt(n); }

void ShowChoices(const ScriptChoice* slots, int count) {
  // Reads kChoiceSlots entries whatever count says, so the caller's array must be that long.
  for (int i = 0; i < kChoiceSlots; ++i) {
    const ScriptChoice& s = slots[i];
    // The label field may come without its terminator; it is cut to fit.
    char label[kChoiceLabelSize];
    std::memcpy(label, s.label, sizeof label);
    label[sizeof label - 1] = 0;
    SetChoiceItem(i, s.x, s.y, s.width, s.height, label);
  }
  SetChoiceCount(count);
  ChoiceHighlight = -1;
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return;
  DrawChoiceList(1, 1, vsGetBits(ComposeScreen), w);
  PresentRect(w->sX, w->sY, w->sX, w->sY, w->sWidth, w->sHeight, nullptr);
  MoveCursorToFirstChoice();
}

void FillChoicePresentHooks(ScenePresentHooks* hooks) { hooks->ShowChoices = ShowChoices; }

void FillChoiceSceneLinks(SceneLinks* links) { links->DrawChoiceList = DrawChoiceList; }

void InstallChoiceHooks() {
  // The tables must outlive the installation: they are the ones in use.
  static ScenePresentHooks present;
  static SceneLinks links;
  // The table in use is copied before its one entry is replaced, which keeps the other hooks.
  present = ScenePresent();
  FillChoicePresentHooks(&present);
  SetScenePresentHooks(&present);
  links = Scene();
  FillChoiceSceneLinks(&links);
  SetSceneLinks(&links);
}

}  // namespace zel
