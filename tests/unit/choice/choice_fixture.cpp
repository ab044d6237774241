#include "choice/choice_fixture.h"

#include <cstdio>

#include "game/MenuBar.h"
#include "platform/menu.h"

namespace choicetest {

namespace {

// Shared by the recorders and the tests through Links(). SetUp replaces it with a fresh LinkLog,
// so an answer set in one test does not reach the next.
LinkLog g_links;

void Log(const std::string& s) { g_links.calls.push_back(s); }

int RecRunSaveMode() {
  Log("RunSaveMode");
  return g_links.saveRuns;
}
int RecRunLoadMode() {
  Log("RunLoadMode");
  return g_links.loadResult;
}
int RecQuickSave() {
  Log("QuickSave");
  return g_links.quickSaveResult;
}
int RecQuickLoad() {
  Log("QuickLoad");
  return g_links.quickLoadResult;
}
// Leaves no entry in the log, like RecGetBacklogButtons, so tests that compare the whole call list
// are not disturbed by queries.
int RecGetCancelButton() { return g_links.cancelButton; }
void RecShowBacklogPage(int last) { Log("ShowBacklogPage " + std::to_string(last)); }
CButtonRecord** RecGetBacklogButtons() { return g_links.backlogButtons; }
void RecOnBacklogMouseMove(int x, int y) {
  Log("OnBacklogMouseMove " + std::to_string(x) + " " + std::to_string(y));
}
// A warp moves the cursor the key manager reports, as the real one does.
void RecWarp(int x, int y) {
  Log("Warp " + std::to_string(x) + " " + std::to_string(y));
  ChoiceTest::Mouse(x, y);
}
// Unlike RecWarp this leaves the cursor where it was; a test that needs a hit after a glide must
// call Mouse itself.
void RecGlide(int x, int y) { Log("Glide " + std::to_string(x) + " " + std::to_string(y)); }

// Filled by position, so the order must follow the members of EventInputLinks.
const EventInputLinks kRecording = {
    RecRunSaveMode,     RecRunLoadMode,       RecQuickSave,          RecQuickLoad, RecGetCancelButton,
    RecShowBacklogPage, RecGetBacklogButtons, RecOnBacklogMouseMove, RecWarp,      RecGlide,
};

const char* const kLabels[kChoiceSlots] = {"あい", "かき", "さし", "たち", "なに", "はひ", "まみ", "やゆ",
                                           "らり", "わを", "がぎ", "ざじ", "だぢ", "ばび", "ぱぴ"};

}  // namespace

LinkLog& Links() { return g_links; }

void ChoiceTest::SetUp() {
  SceneTest::SetUp();
  MainWindowHandle = window;
  MainMenu = plat::CreateMenu();
  plat::AppendMenuA(MainMenu, MF_STRING, kSkipToChoiceMenuItem, "skip");
  plat::SetMenu(window, MainMenu);
  g_links = LinkLog();
  SetEventInputLinks(&kRecording);
  ResetEventModeRecorder();
  // Starting from the services in force means FillEventInputHooks has to overlay just its own
  // entries, and the recorded StopSound stays reachable.
  hooks = EventModeServices();
  FillEventInputHooks(&hooks);
  SetEventModeHooks(&hooks);
  ResetScenePresentRecorder();
  SetScenePresentHooks(nullptr);
  sceneLinks = DefaultSceneLinks();
  FillChoiceSceneLinks(&sceneLinks);
  SetSceneLinks(&sceneLinks);
  ResetChoiceTable();
  ScriptMode = 1;
  SavedPendingState = PND_NONE;
  // Outside every window and button, so nothing is hovered until the test moves the cursor.
  Mouse(-1, -1);
}

// The tables point at members of this object, so they are unhooked while it still exists. The menu
// is detached before it is destroyed, and the base teardown runs last because these steps still
// use window.
void ChoiceTest::TearDown() {
  SetEventModeHooks(nullptr);
  SetEventInputLinks(nullptr);
  SetSceneLinks(nullptr);
  ResetChoiceTable();
  plat::SetMenu(window, nullptr);
  plat::DestroyMenu(MainMenu);
  MainMenu = nullptr;
  MainWindowHandle = nullptr;
  SceneTest::TearDown();
}

// No message is sent, so a hover also needs a call to OnEventMouseMove.
void ChoiceTest::Mouse(int x, int y) {
  SceneLinkDefaultWords().mouseX = x;
  SceneLinkDefaultWords().mouseY = y;
}

CMsgWindowRecord* ChoiceTest::Window(int visibility) {
  CMsgWindowRecord* w = OneWindow(kWinX, kWinY, 600, 150, kOriginX, kOriginY, kColumns, 5);
  w->cVisible = static_cast<signed char>(visibility);
  return w;
}

void ChoiceTest::ShowN(int n) {
  ScriptChoice slots[kChoiceSlots] = {};
  // All fifteen slots get a rectangle but only the first n a label. Slot 2, for example, lies at y
  // 10 + 24 * 2 = 58.
  for (int i = 0; i < kChoiceSlots; ++i) {
    slots[i].x = kOriginX;
    slots[i].y = SHORT(ChoiceY(i));
    slots[i].width = kLine * kColumns;
    slots[i].height = kLine;
    if (i < n) std::snprintf(slots[i].label, sizeof slots[i].label, "%s", kLabels[i]);
  }
  PendingState = PND_SLCT;
  ShowChoices(slots, n);
}

void ChoiceTest::SolidPicture(CImageRecord* r, int w, int frameHeight, const std::vector<uint32_t>& colours,
                              const char* name) {
  FreeImageRecordBlocks(r);
  const int frames = int(colours.size());
  const DWORD bytes = DWORD(w) * frameHeight * frames * 4;
  r->pPixels = AllocImageBlock(bytes);
  r->dwPixelBytes = bytes;
  auto* px = reinterpret_cast<uint32_t*>(r->pPixels);
  for (int k = 0; k < frames; ++k)
    for (int i = 0; i < w * frameHeight; ++i) px[size_t(k) * w * frameHeight + i] = colours[size_t(k)];
  r->sWidth = SHORT(w);
  r->sHeight = SHORT(frameHeight * frames);
  // Holds the frame count less one: three colours of 20 rows give a height of 60 and 2 here.
  r->cStripFrames = static_cast<signed char>(frames - 1);
  r->cFormat = IMG_RGB;
  SetImageRecordName(r, name);
}

CButtonRecord* ChoiceTest::AddSystemButton(CMsgWindowRecord* w, const char* action, int x, int y) {
  auto* b = static_cast<CButtonRecord*>(AllocRecordBlock(sizeof(CButtonRecord)));
  SolidPicture(&b->image, 40, 20, {0x111111, 0x222222, 0x333333}, "sysbtn");
  b->image.sX = SHORT(x);
  b->image.sY = SHORT(y);
  std::snprintf(b->szCommand, sizeof b->szCommand, "%s", action);
  // Walking the links themselves, not the records, makes an empty list and a filled one the same
  // case.
  CButtonRecord** tail = &w->pButtons;
  while (*tail) tail = &(*tail)->pNext;
  *tail = b;
  return b;
}

void ChoiceTest::SetButtons(int n) {
  ASSERT_TRUE(CreateButtonTable(n));
  for (int i = 0; i < n; ++i) {
    CButtonRecord* b = GetButtonRecord(i);
    SolidPicture(&b->image, 40, 20, {0x101010, 0x202020, 0x303030}, "setbtn");
    // Buttons are 40 wide and 60 apart, so button 1 covers x 110 to 149 with a gap of 20 on either
    // side.
    PlaceSetButton(i, 50 + 60 * i, 100);
  }
}

void ChoiceTest::PlaceSetButton(int i, int x, int y, int state) {
  CButtonRecord* b = GetButtonRecord(i);
  b->image.sX = SHORT(x);
  b->image.sY = SHORT(y);
  b->image.bState = BYTE(state);
}

// Empties the queue and keeps just wheel (522) and command (273) messages. Tests also call it
// before acting, to throw away leftovers.
std::vector<std::string> ChoiceTest::Posted() {
  std::vector<std::string> out;
  plat::MSG msg;
  while (plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE))
    if (msg.message == WM_MOUSEWHEEL || msg.message == WM_COMMAND)
      out.push_back(std::to_string(msg.message) + " " + std::to_string(msg.wParam));
  return out;
}

bool ChoiceTest::SkipChecked() const {
  return (plat::GetMenuState(MainMenu, kSkipToChoiceMenuItem, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace choicetest
