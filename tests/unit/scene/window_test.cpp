// Message windows on the screens: the window drawing with its frame picture,
// name window and system buttons; drawing a page again; repairing the frame;
// cls; wndon and wndoff; the text-line hand-off to the interpreter.
#include <gtest/gtest.h>

#include "game/ZelServices.h"
#include "graphics/ImageDraw.h"
#include "graphics/SpriteLayer.h"
#include "scene/MessageWindow.h"
#include "scene/NameWindow.h"
#include "scene/SceneTextHooks.h"
#include "scene/WindowTextCommands.h"
#include "scene_fixture.h"
#include "script/ScenePresentHooks.h"

namespace scenetest {
namespace {

constexpr uint32_t Word(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

void Fill(VirtualScreen* s, uint32_t word) {
  for (int i = 0; i < kW * kH; ++i) reinterpret_cast<uint32_t*>(s->bits)[i] = word;
}

// An opaque format-32 picture whose rows are coloured by strip: rows of frame
// k take colours[k].
void Strips(CImageRecord* r, int w, int h, std::vector<uint32_t> colours) {
  FreeImageRecordBlocks(r);
  r->cFormat = IMG_RGBA;
  r->sWidth = SHORT(w);
  r->sHeight = SHORT(h);
  r->dwPixelBytes = DWORD(w * h * 4);
  r->pPixels = AllocImageBlock(r->dwPixelBytes);
  std::strcpy(r->szName, "pic");
  const int fh = h / int(colours.size());
  auto* px = reinterpret_cast<uint32_t*>(r->pPixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = 0xFF000000u | colours[size_t(y / fh)];
}

picenc::Bytes SolidAbm(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  picenc::RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, b, g, r, 255);
  return picenc::EncodeAbm32(img);
}

class WindowTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    win = OneWindow(100, 400, 600, 150, 20, 50, 20, 3);
    // A plain dark blue background: the scene the window lies on.
    CreateSpriteTable(1);
    CImageRecord* bg = GetSpriteRecord(0);
    FreeImageRecordBlocks(bg);
    bg->cFormat = IMG_RGB;
    bg->sWidth = 800;
    bg->sHeight = 600;
    bg->dwPixelBytes = 800 * 600 * 4;
    bg->pPixels = AllocImageBlock(bg->dwPixelBytes);
    for (int i = 0; i < 800 * 600; ++i) reinterpret_cast<uint32_t*>(bg->pPixels)[i] = Word(0, 0, 90);
    std::strcpy(bg->szName, "bg");
    Fill(ComposeScreen, Word(0, 0, 90));
    Fill(SceneScreen, Word(0, 0, 90));
    Fill(SettledScreen, Word(0, 0, 90));
  }
  void TearDown() override {
    SetZelNameParts(nullptr, nullptr, nullptr);
    SceneTest::TearDown();
  }
  uint32_t Display(int x, int y) { return Rgb(Px(DisplayScreen, x, y)); }
  uint32_t Shown(int x, int y) { return Front()[size_t(y) * kW + x] & 0xFFFFFF; }
  CMsgWindowRecord* win = nullptr;
};

TEST_F(WindowTest, DrawMsgWindowPutsTheFramePictureAndNameWindowOnTheScene) {
  MakeGameFolder();
  Picture("namewnd1.abm", SolidAbm(60, 20, 200, 0, 200));
  CNameWnd nameWnd;
  nameWnd.Init(window, DisplayScreen->bits, 800, -600, 32);
  SetZelNameParts(&nameWnd, nullptr, nullptr);
  ASSERT_EQ(GetNameWndWidth(), 60);
  Strips(&win->frame, 500, 100, {Word(0, 150, 0)});
  win->frame.sX = 50;
  win->frame.sY = 30;
  DrawMsgWindow(win, 1, 1);
  EXPECT_EQ(Display(90, 410), 0u);                                   // outside: untouched
  EXPECT_EQ(Display(110, 410 + 10), Word(0, 0, 90));                 // the window area from the source
  EXPECT_NE(Display(200, 470), Word(0, 0, 90));                      // the frame picture
  EXPECT_EQ(Display(100 + 50 + 2, 400 + 30 + 2) & 0xFF00, 0x9500u);  // green over the scene
  EXPECT_EQ(Display(100 + 21 + 5, 405) >> 16, 199u);                 // the name window at x + 21
  EXPECT_EQ(Shown(200, 470), Display(200, 470));                     // presented
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WindowTest, TheButtonUnderTheMouseIsHighlighted) {
  SceneLinkDefaultWords().mouseX = 100 + 300 + 5;
  SceneLinkDefaultWords().mouseY = 400 + 10 + 5;
  for (int i = 0; i < 2; ++i) {
    auto* b = static_cast<CButtonRecord*>(AllocRecordBlock(sizeof(CButtonRecord)));
    Strips(&b->image, 30, 90, {Word(255, 0, 0), Word(0, 255, 0), Word(0, 0, 255)});
    SetImageRecordPos(&b->image, 300 + 50 * i, 10, 2);
    b->pHover = static_cast<CImageRecord*>(AllocRecordBlock(sizeof(CImageRecord)));
    Strips(b->pHover, 20, 20, {Word(255, 255, 0)});
    SetImageRecordPos(b->pHover, 10 + 30 * i, 100, 0);
    b->pNext = win->pButtons;
    win->pButtons = b;
  }
  DrawMsgWindow(win, 1, 1);
  EXPECT_EQ(Display(100 + 300 + 5, 400 + 10 + 5) & 0xFF00, 0xFE00u);  // hovered: strip frame 1
  EXPECT_EQ(Display(100 + 350 + 5, 400 + 10 + 5) >> 16, 254u);        // the other: strip frame 0
  EXPECT_NE(Display(100 + 10 + 2, 400 + 100 + 2), Word(0, 0, 90));    // its second picture shows
  EXPECT_EQ(Display(100 + 40 + 2, 400 + 100 + 2), Word(0, 0, 90));    // the other's does not
  // Pressed: strip frame 2.
  win->pButtons->pNext->cPressed = 2;
  win->pButtons->cPressed = 2;
  DrawMsgWindow(win, 1, 0);
  EXPECT_EQ(Display(100 + 300 + 5, 400 + 10 + 5) & 0xFF, 0xFEu);
}

TEST_F(WindowTest, RedrawWindowTextDrawsThePageAgain) {
  CurrentWindow = 0;
  AppendMessageTextZ(Cp(u8"[太郎]あい\\nう\\n").c_str());
  RedrawWindowText(1, 1, nullptr);
  auto typed = [&](int col, int line) {
    return Display(100 + 20 + col * kFont + 12, 400 + 50 + line * kFont + 12) != Word(0, 0, 90);
  };
  EXPECT_TRUE(typed(0, 0));  // 【太郎】
  EXPECT_TRUE(typed(3, 0));
  EXPECT_TRUE(typed(0, 1));  // あい
  EXPECT_TRUE(typed(1, 1));
  EXPECT_FALSE(typed(2, 1));
  EXPECT_TRUE(typed(0, 2));  // う
  EXPECT_EQ(win->cLine, 2);  // rows below the name count from 0
  // The choices are drawn again while a selection waits.
  static int choiceDraws;
  choiceDraws = 0;
  SceneLinks links = DefaultSceneLinks();
  links.DrawChoiceList = [](int, int, BYTE*, CMsgWindowRecord*) { ++choiceDraws; };
  SetSceneLinks(&links);
  PendingState = PND_SLCT;
  RedrawWindowText(1, 0, "");
  EXPECT_EQ(choiceDraws, 1);
}

TEST_F(WindowTest, RestoreWindowBackgroundRepairsTheFrame) {
  Strips(&win->frame, 200, 100, {Word(0, 200, 0)});
  Fill(DisplayScreen, 0);
  RECT r = {-10, 5, 30, 300};  // beyond the picture on two sides
  RestoreWindowBackground(DisplayScreen->bits, &r, POINT{300, 300});
  EXPECT_EQ(Display(300 + 10, 300) & 0xFF00, 0xC700u);  // the overhang moves the destination
  EXPECT_EQ(Display(300 + 9, 300), 0u);
  EXPECT_EQ(Display(300 + 10, 300 + 94), Display(300 + 10, 300));
  EXPECT_EQ(Display(300 + 10, 300 + 95), 0u);  // cut to the picture
  EXPECT_EQ(Display(300 + 40, 300), 0u);
}

TEST_F(WindowTest, ClsClearsTheWindowAndItsPage) {
  AppendMessageTextZ(Cp(u8"あ").c_str());
  SetNamePlate("x");
  DrawGlyph(win, Cp(u8"あ").c_str());
  win->sCursorX = 300;
  win->cColumn = 5;
  SetArgs({0});
  CurrentCommand = 192;
  CmdCls();
  EXPECT_EQ(win->sCursorX, 20);
  EXPECT_EQ(win->cColumn, 0);
  EXPECT_EQ(MessageTextLength(), 0u);
  EXPECT_EQ(Display(100 + 20 + 5, 400 + 50 + 5), Word(0, 0, 90));  // the text is gone
  EXPECT_EQ(CurrentCommand, -1);
  SetArgs({5});  // not in the table: nothing
  CmdCls();
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WindowTest, WndOnFadesAClosedWindowIn) {
  Strips(&win->frame, 600, 150, {Word(0, 200, 0)});
  win->cVisible = 2;
  SetArgs({0});
  const DWORD start = GetApp()->GetTime();
  CmdWndOn();
  const DWORD took = GetApp()->GetTime() - start;
  EXPECT_GE(took, 100u);  // 0 means 100 ms
  EXPECT_LT(took, 200u);
  EXPECT_EQ(win->cVisible, 1);
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(FramePhase, 0);
  EXPECT_EQ(Display(300, 500) & 0xFF00, 0xC700u);
  EXPECT_EQ(Shown(300, 500), Display(300, 500));
  EXPECT_EQ(Rgb(Px(SettledScreen, 300, 500)), Word(0, 0, 90));  // the scene without the window

  // A shown window does nothing and does not wait.
  const DWORD again = GetApp()->GetTime();
  CmdWndOn();
  EXPECT_EQ(GetApp()->GetTime(), again);

  // Ctrl completes the fade on the first drawing pass.
  win->cVisible = 2;
  SceneLinkDefaultWords().keysDown = 128;
  SetArgs({5000});
  const DWORD ctrl = GetApp()->GetTime();
  CmdWndOn();
  EXPECT_LT(GetApp()->GetTime() - ctrl, 200u);
  EXPECT_EQ(win->cVisible, 1);
}

TEST_F(WindowTest, WndOffRemovesTheWindow) {
  Strips(&win->frame, 600, 150, {Word(0, 200, 0)});
  DrawMsgWindow(win, 1, 1);
  SetArgs({0});  // at once, without a wait
  const DWORD start = GetApp()->GetTime();
  CmdWndOff();
  EXPECT_EQ(GetApp()->GetTime(), start);
  EXPECT_EQ(win->cVisible, 2);
  EXPECT_EQ(Display(300, 500), Word(0, 0, 90));
  EXPECT_EQ(Shown(300, 500), Word(0, 0, 90));

  DrawMsgWindow(win, 1, 1);
  win->cVisible = 1;
  SetArgs({-30});  // a negative duration removes it at once too
  CmdWndOff();
  EXPECT_EQ(win->cVisible, 2);

  DrawMsgWindow(win, 1, 1);
  win->cVisible = 1;
  SetArgs({60});
  CmdWndOff();
  EXPECT_EQ(Display(300, 500), Word(0, 0, 90));
  EXPECT_EQ(PendingState, PND_NONE);
  CmdWndOff();  // closed already: nothing
  EXPECT_TRUE(Boxes().empty());

  CurrentWindow = -1;
  CmdWndOff();
  CmdWndOn();
  EXPECT_EQ(Boxes(), std::vector<std::string>(2, Cp(u8"デバッグ|カレントウィンドウが指定されていません。")));
}

TEST_F(WindowTest, TextLineHandOff) {
  CreateWindowTable(2);
  CurrentWindow = 0;
  win = GetWindowRecord(0);
  win->sOriginX = win->sCursorX = 20;
  win->sOriginY = win->sCursorY = 50;
  win->cLines = 3;
  win->cColumns = 20;
  win->cVisible = 0;
  InstallSceneTextHooks();
  const ScenePresentHooks& h = ScenePresent();
  EXPECT_EQ(h.GetWindowCount(), 2);
  h.SelectWindow(1);
  EXPECT_EQ(CurrentWindow, 1);
  EXPECT_EQ(GetWindowRecord(1)->cVisible, 0);  // took over the current one's visibility
  h.SelectWindow(0);

  h.SetSpeakerName(Cp(u8"花子").c_str());
  EXPECT_STREQ(NamePlateBuffer, Cp(u8"花子").c_str());
  EXPECT_EQ(win->cLine, 1);
  EXPECT_EQ(win->sCursorY, 50 + kFont);

  win->cVisible = 2;
  h.BeginTyping();
  EXPECT_EQ(win->cVisible, 0);  // closed becomes hidden; the typewriter shows it
  EXPECT_EQ(win->cLine, 0);
  EXPECT_EQ(GraphicCommandCode(), GC_TYPEWRITER);

  // After \i the page is shown again and the message goes on after it.
  AppendMessageTextZ(Cp(u8"あい").c_str());
  ContinueFlag = 1;
  h.BeginTyping();
  EXPECT_EQ(ContinueFlag, 0);
  EXPECT_EQ(win->cVisible, 1);
  EXPECT_EQ(win->cColumn, 2);
  EXPECT_EQ(h.IsMessageTextEmpty(), 0);

  h.AppendMessageLineBreak();
  EXPECT_EQ(std::string(MessageTextBuffer), Cp(u8"あい\\n"));
  EXPECT_EQ(win->cLine, 1);
  ScriptWindowGeometry g;
  ASSERT_EQ(h.GetWindowGeometry(&g), 1);
  EXPECT_EQ(g.lineHeight, kFont);
  SetScenePresentHooks(nullptr);
}

}  // namespace
}  // namespace scenetest
