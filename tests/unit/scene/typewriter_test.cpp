// The typewriter on a screen: characters at each TextSpeed, the escapes (new
// line, click and page waits with their icons, the no-prompt end, the voice),
// the name plate, the read colour, skipping read text only, and what each step
// presents. Every character of the test font fills its 24 x 24 cell, so a typed
// character is a solid block at a known place.
#include "scene/Typewriter.h"

#include <gtest/gtest.h>

#include "graphics/SpriteLayer.h"
#include "savedata/ReadMarks.h"
#include "scene/MessageWindow.h"
#include "scene_fixture.h"
#include "script/ScriptNode.h"

namespace scenetest {
namespace {

constexpr int kWinX = 100, kWinY = 400, kOriginX = 20, kOriginY = 10;

struct Captured {
  std::vector<std::string> voices;
  std::vector<WPARAM> commands;
};
Captured g_captured;

class TypewriterTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    g_captured = Captured{};
    links = DefaultSceneLinks();
    links.PlayVoice = [](const char* name) { g_captured.voices.push_back(name); };
    links.PostMainWindowMessage = [](UINT, WPARAM w, LPARAM) { g_captured.commands.push_back(w); };
    SetSceneLinks(&links);
    win = OneWindow(kWinX, kWinY, 600, 150, kOriginX, kOriginY, 20, 3);
    RootScriptFrame.m_nLine = 1;
    std::strcpy(RootScriptFrame.m_szFileName, "START");
  }
  static int CellX(int col) { return kWinX + kOriginX + col * kFont; }
  static int CellY(int line) { return kWinY + kOriginY + line * kFont; }
  // The middle of a character cell.
  uint32_t Cell(int col, int line) { return Rgb(Px(DisplayScreen, CellX(col) + 12, CellY(line) + 12)); }
  bool Typed(int col, int line) { return Cell(col, line) != 0; }
  int TypedCount(int line) {
    int n = 0;
    for (int c = 0; c < 22; ++c) n += Typed(c, line) ? 1 : 0;
    return n;
  }
  void Now() { LastCharTime = GetApp()->GetTime(); }
  void Wait(DWORD ms) { plat::headless::AdvanceTime(ms); }
  // Steps until the message stops waiting to be typed (at most n steps).
  void TypeAll(int n = 200) {
    for (int i = 0; i < n && PendingState == PND_TYPING; ++i) {
      Wait(100);
      RunMessageTypewriter();
    }
  }

  SceneLinks links{};
  CMsgWindowRecord* win = nullptr;
};

TEST_F(TypewriterTest, OneCharacterPerDelayAtEachSpeed) {
  struct Case {
    int speed;
    DWORD delay;
  } cases[] = {{0, 90}, {1, 45}, {2, 16}};
  for (const Case& c : cases) {
    vsClear(DisplayScreen, 0);
    ResetWindowCursor(win);
    SystemSettings.TextSpeed = c.speed;
    Message(Cp(u8"あいう"));
    Now();
    RunMessageTypewriter();
    EXPECT_EQ(TypedCount(0), 0) << "speed " << c.speed << " at once";
    Wait(c.delay - 1);
    RunMessageTypewriter();
    EXPECT_EQ(TypedCount(0), 0) << "speed " << c.speed << " just before the delay";
    Wait(1);
    RunMessageTypewriter();
    EXPECT_EQ(TypedCount(0), 1) << "speed " << c.speed << " at the delay";
    RunMessageTypewriter();
    EXPECT_EQ(TypedCount(0), 1) << "speed " << c.speed << " again at once";
    Wait(c.delay);
    RunMessageTypewriter();
    EXPECT_EQ(TypedCount(0), 2) << "speed " << c.speed;
    EXPECT_EQ(PendingState, PND_TYPING);
  }
}

TEST_F(TypewriterTest, SpeedThreeTypesTheWholeMessageInOneStep) {
  SystemSettings.TextSpeed = 3;
  Message(Cp(u8"あいう\\nかきく"));
  RunMessageTypewriter();
  EXPECT_EQ(TypedCount(0), 3);
  EXPECT_EQ(TypedCount(1), 3);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);  // 2 for the message, 1 at its end
  EXPECT_EQ(GraphicCommandCode(), GC_TYPEWRITER);
  EXPECT_EQ(std::string(MessageTextBuffer), Cp(u8"あいう\\nかきく\\n"));
  EXPECT_EQ(FramePhase, 0);
}

TEST_F(TypewriterTest, SpeedFourHasNoPromptAndNoVoice) {
  SystemSettings.TextSpeed = 4;
  AppendNode(&ScriptVarList, "cv", NODE_STRING, "voice\\", nullptr);
  Message(Cp(u8"\\cv001あい"));
  RunMessageTypewriter();  // the voice escape is a unit of its own
  RunMessageTypewriter();
  EXPECT_EQ(TypedCount(0), 1);  // one character a step, without delay
  TypeAll();
  EXPECT_EQ(TypedCount(0), 2);
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_TRUE(g_captured.voices.empty());
}

TEST_F(TypewriterTest, AClickTypesTheRestAtOnceButStopsAtTheEnd) {
  Message(Cp(u8"あいうえ\\pお"));
  Now();
  Wait(50);
  RunMessageTypewriter();
  EXPECT_EQ(TypedCount(0), 1);
  SkipMode = SKIP_MESSAGE;  // what a click does while a message is typed
  RunMessageTypewriter();
  EXPECT_EQ(TypedCount(0), 5);  // the \p is passed over
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
}

TEST_F(TypewriterTest, NewLinesWrapToTheTopLine) {
  SystemSettings.TextSpeed = 3;
  win->cLines = 2;
  Message(Cp(u8"あ\\nい\\nう"));
  RunMessageTypewriter();
  // う is typed over あ: after the last line the text goes on at the top.
  EXPECT_TRUE(Typed(0, 0));
  EXPECT_TRUE(Typed(0, 1));
  EXPECT_FALSE(Typed(0, 2));
  EXPECT_EQ(win->cLine, 1);  // the end of the text started a new line
}

TEST_F(TypewriterTest, AFullLineBreaksByTheRule) {
  SystemSettings.TextSpeed = 3;
  win->cColumns = 3;
  Message(Cp(u8"あいう。えお"));
  RunMessageTypewriter();
  EXPECT_TRUE(Typed(3, 0));  // 。 hangs one column beyond the last
  EXPECT_TRUE(Typed(0, 1));  // え starts the next line
  EXPECT_TRUE(Typed(1, 1));
  EXPECT_FALSE(Typed(2, 1));
}

TEST_F(TypewriterTest, ClickWaitInsideTheMessage) {
  win->clickIcon.sX = win->clickIcon.sY = -1;
  Message(Cp(u8"あ\\pい"));
  Now();
  Wait(50);
  RunMessageTypewriter();  // あ
  Wait(50);
  RunMessageTypewriter();  // \p
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(win->clickIcon.sX, kOriginX + kFont);  // after the text
  EXPECT_EQ(win->clickIcon.sY, kOriginY);
  EXPECT_EQ(WaitIconStart, 0u);
  EXPECT_EQ(std::string(MessageTextBuffer), Cp(u8"あ\\p"));
  EXPECT_EQ(RootScriptFrame.m_pTextStart, RootScriptFrame.m_pTextCursor);
  // The click returns to typing; the rest goes on on the same line.
  PendingState = PND_TYPING;
  Wait(50);
  RunMessageTypewriter();
  EXPECT_TRUE(Typed(1, 0));
  Wait(50);
  RunMessageTypewriter();
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(std::string(MessageTextBuffer), Cp(u8"あ\\pい\\n"));
}

TEST_F(TypewriterTest, PageWaitPlacesTheFollowingIcon) {
  SystemSettings.TextSpeed = 3;
  win->nPageIconFollows = -1;
  SceneLinkDefaultWords().saveAllowed = 0;
  Message(Cp(u8"あい\\f"));
  RunMessageTypewriter();
  EXPECT_EQ(PendingState, PND_FPROMPT);
  EXPECT_EQ(win->pageIcon.sX, kOriginX + 2 * kFont);
  EXPECT_EQ(win->pageIcon.sY, kOriginY);
  EXPECT_EQ(GraphicCommandCode(), 0);  // the typewriter marker is gone
  EXPECT_EQ(std::string(MessageTextBuffer), Cp(u8"あい\\f"));
  EXPECT_EQ(SceneLinkDefaultWords().saveAllowed, 1);

  // A fixed icon stays where it is; the line is full, so a following one would
  // go to the start of the next line.
  ClearMessageText();
  ResetWindowCursor(win);
  win->cColumns = 2;
  win->nPageIconFollows = 0;
  win->pageIcon.sX = 7;
  Message(Cp(u8"あい\\f"));
  RunMessageTypewriter();
  EXPECT_EQ(win->pageIcon.sX, 7);
  win->nPageIconFollows = -1;
  ClearMessageText();
  ResetWindowCursor(win);
  SkipMode = SKIP_MESSAGE;
  Message(Cp(u8"あい\\f"));
  RunMessageTypewriter();
  EXPECT_EQ(win->pageIcon.sX, kOriginX);
  EXPECT_EQ(win->pageIcon.sY, kOriginY + kFont);
}

TEST_F(TypewriterTest, PageBreakWhileSkippingQueuesTheWindowClear) {
  SkipMode = SKIP_CTRL;
  RootScriptFrame.m_nLine = 0;  // read before: the skip goes on
  CurrentSection[0] = CurrentLocalLabel[0] = 0;
  int32_t mark = 5;
  AppendNode(&ReadMarkList, "START,,", NODE_INT, &mark, nullptr);
  SystemSettings.SkipReadOnly = 1;
  Message(Cp(u8"あ\\fい"));
  RunMessageTypewriter();
  EXPECT_EQ(GraphicCommandCode(), GC_CLEAR_WINDOW);
  EXPECT_EQ(GraphicCommandQueue[0].nWord[0], CurrentWindow);
  EXPECT_EQ(PendingState, PND_TYPING);  // the clear ends the wait
  EXPECT_EQ(FramePhase, 0);
}

TEST_F(TypewriterTest, TheNoPromptEndLeavesTheCursorOnTheLine) {
  SystemSettings.TextSpeed = 3;
  for (const char8_t* text : {u8"あい\\i", u8"あい\\I"}) {
    ClearMessageText();
    ResetWindowCursor(win);
    ContinueFlag = 0;
    Message(Cp(text));
    RunMessageTypewriter();
    EXPECT_EQ(PendingState, PND_NONE);
    EXPECT_EQ(ContinueFlag, 1);
    EXPECT_EQ(GraphicCommandCode(), 0);
    EXPECT_EQ(win->cColumn, 2);  // no new line
    EXPECT_EQ(win->cLine, 0);
    EXPECT_EQ(MessageTextLength(), 6u);
  }
}

TEST_F(TypewriterTest, TheEndOfTheMessage) {
  SystemSettings.TextSpeed = 3;
  Message(Cp(u8"あい"));
  RunMessageTypewriter();
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(win->clickIcon.sX, kOriginX + 2 * kFont);
  EXPECT_EQ(win->cLine, 1);
  EXPECT_EQ(win->cColumn, 0);
  EXPECT_EQ(RootScriptFrame.m_pTextStart, TextOutBuffer);
  // Skipping: no prompt.
  ClearMessageText();
  SkipMode = SKIP_TO_CHOICE;
  Message(Cp(u8"う"));
  RunMessageTypewriter();
  EXPECT_EQ(PendingState, PND_NONE);
  // Nothing to type at all: the message ends instead of waiting for ever.
  SkipMode = SKIP_NORMAL;
  Message("");
  RunMessageTypewriter();
  EXPECT_EQ(PendingState, PND_NONE);
}

TEST_F(TypewriterTest, VoiceEscape) {
  AppendNode(&ScriptVarList, "cv", NODE_STRING, "ch1_", nullptr);
  struct Case {
    int skip;
    int speed;
    const char8_t* text;
    const char* played;  // null: nothing
  } cases[] = {
      {SKIP_NORMAL, 1, u8"\\cv001あ", "ch1_v001"},
      {SKIP_MESSAGE, 1, u8"@Cabcdefghijklmnopqrstあ", "ch1_abcdefghijklmnop"},  // 16 bytes
      {SKIP_CTRL, 1, u8"\\cv001あ", nullptr},                                   // not while skipping
      {SKIP_NORMAL, 4, u8"\\cv001あ", nullptr},                                 // nor a page at a time
      {SKIP_NORMAL, 1, u8"\\c..\\x", nullptr},  // a name leaving the voice folder
      {SKIP_NORMAL, 1, u8"\\cv/1", nullptr},
  };
  for (const auto& c : cases) {
    g_captured.voices.clear();
    SkipMode = c.skip;
    SystemSettings.TextSpeed = c.speed;
    Message(Cp(c.text));
    LastCharTime = 0;
    Wait(100);
    RunMessageTypewriter();
    if (c.played) {
      ASSERT_EQ(g_captured.voices.size(), 1u) << c.played;
      EXPECT_EQ(g_captured.voices[0], c.played);
    } else {
      EXPECT_TRUE(g_captured.voices.empty());
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TypewriterTest, VoiceEscapeWithoutTheVariable) {
  Message(Cp(u8"\\cv1あ"));
  Now();
  Wait(50);
  RunMessageTypewriter();
  EXPECT_EQ(Boxes(), std::vector<std::string>{Cp(u8"デバッグ|cvコマンドが未使用です。")});
  EXPECT_TRUE(g_captured.voices.empty());
  TypeAll();
  EXPECT_TRUE(Typed(0, 0));  // the name is typed as text: "v1" and "あ"
  EXPECT_TRUE(Typed(1, 0));
  EXPECT_FALSE(Typed(2, 0));
}

TEST_F(TypewriterTest, NamePlateWithoutAFramePicture) {
  SystemSettings.TextSpeed = 3;
  SetNamePlate(Cp(u8"太郎").c_str());
  Message(Cp(u8"[太郎]はい"));
  RunMessageTypewriter();
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(Typed(c, 0)) << c;  // 【太郎】
  EXPECT_FALSE(Typed(4, 0));
  EXPECT_TRUE(Typed(0, 1));  // the text starts one row lower
  EXPECT_TRUE(Typed(1, 1));
  EXPECT_FALSE(Typed(2, 1));
}

TEST_F(TypewriterTest, NamePlateInTheNameBoxWithAFramePicture) {
  SystemSettings.TextSpeed = 3;
  CImageRecord& f = win->frame;
  std::strcpy(f.szName, "frame");
  f.cFormat = IMG_RGBA;
  f.sWidth = 600;
  f.sHeight = 150;
  f.dwPixelBytes = 600 * 150 * 4;
  f.pPixels = AllocImageBlock(f.dwPixelBytes);
  win->sOriginY = win->sCursorY = 50;
  SetNamePlate(Cp(u8"太郎").c_str());
  Message(Cp(u8"[太郎]はい"));
  RunMessageTypewriter();
  // Centred in the 156 x 40 box at (x + 21, y): x0 = x + 21 + 78 - 24, y = y + 20 - 12 + 3.
  const int x0 = kWinX + 21 + 78 - 24, y0 = kWinY + 20 - 12 + 3;
  EXPECT_NE(Rgb(Px(DisplayScreen, x0 + 1, y0 + 1)), 0u);
  EXPECT_NE(Rgb(Px(DisplayScreen, x0 + 47, y0 + 23)), 0u);
  EXPECT_EQ(Rgb(Px(DisplayScreen, x0 - 1, y0 + 1)), 0u);
  EXPECT_EQ(Rgb(Px(DisplayScreen, x0 + 48, y0 + 1)), 0u);
  // The text starts on the origin row (below the box here).
  const int row = kWinY + 50 + 12;
  EXPECT_NE(Rgb(Px(DisplayScreen, CellX(0) + 12, row)), 0u);
  EXPECT_NE(Rgb(Px(DisplayScreen, CellX(1) + 12, row)), 0u);
  EXPECT_EQ(Rgb(Px(DisplayScreen, CellX(2) + 12, row)), 0u);
  EXPECT_EQ(Rgb(Px(DisplayScreen, CellX(0) + 12, row + kFont)), 0u);
}

TEST_F(TypewriterTest, ReadColourForTextReadBefore) {
  std::strcpy(CurrentSection, "S");
  CurrentLocalLabel[0] = 0;
  int32_t mark = 10;
  AppendNode(&ReadMarkList, "START,S,", NODE_INT, &mark, nullptr);
  struct Case {
    int line;
    int option;
    int pending;
    COLORREF colour;
    const char* what;
  } cases[] = {
      {5, 1, PND_TYPING, ReadTextColor, "below the read mark"},
      {10, 1, PND_TYPING, RGB(255, 255, 255), "the newest line read"},
      {12, 1, PND_TYPING, RGB(255, 255, 255), "a new line"},
      {5, 0, PND_TYPING, RGB(255, 255, 255), "the option off"},
      {5, 1, PND_SLCT, RGB(255, 255, 255), "choices"},
      {5, 1, PND_BACKLOG, RGB(255, 255, 255), "the backlog"},
  };
  for (const Case& c : cases) {
    vsClear(DisplayScreen, 0);
    RootScriptFrame.m_nLine = c.line;
    RootScriptFrame.m_pReadMark = nullptr;  // as after a load: looked up
    SceneLinkDefaultWords().readColorOption = c.option;
    PendingState = c.pending;
    ResetWindowCursor(win);
    DrawGlyph(win, Cp(u8"あ").c_str());
    EXPECT_EQ(Cell(0, 0), GlyphOnBlack(c.colour)) << c.what;
  }
  // The read colour's bytes: blue 0xD0, green 0xE2, red 0xA0.
  EXPECT_EQ(GlyphOnBlack(ReadTextColor), 0xA0E2D0u - 0x010101u);
}

TEST_F(TypewriterTest, ShadowFirstThenTheCharacter) {
  ShadowWord = 0x02000080;  // offset 2, red 0x80
  DrawGlyphAt(300, 100, Cp(u8"あ").c_str(), 0);
  EXPECT_EQ(Rgb(Px(DisplayScreen, 300 + 24, 100 + 24)), GlyphOnBlack(RGB(0x80, 0, 0)));  // shadow only
  EXPECT_EQ(Rgb(Px(DisplayScreen, 301, 101)), GlyphOnBlack(RGB(255, 255, 255)));         // text over it
  vsClear(DisplayScreen, 0);
  DrawGlyphAt(300, 100, Cp(u8"あ").c_str(), 2);
  EXPECT_EQ(Rgb(Px(DisplayScreen, 301, 101)), 0u);
  EXPECT_NE(Rgb(Px(DisplayScreen, 303, 103)), 0u);
}

TEST_F(TypewriterTest, SkippingReadTextOnlyStopsAtUnreadText) {
  SystemSettings.SkipReadOnly = 1;
  RootScriptFrame.m_nLine = 7;  // unread: no mark
  SkipMode = SKIP_CTRL;
  Message(Cp(u8"あいう"));
  RunMessageTypewriter();
  EXPECT_EQ(TypedCount(0), 1);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  SkipMode = SKIP_TO_CHOICE;
  Message(Cp(u8"あいう"));
  RunMessageTypewriter();
  ASSERT_EQ(g_captured.commands.size(), 1u);
  EXPECT_EQ(g_captured.commands[0], WPARAM(106));
  SkipMode = SKIP_MESSAGE;  // a click's rest of the message goes on
  Message(Cp(u8"あいう"));
  RunMessageTypewriter();
  EXPECT_EQ(PendingState, PND_PROMPT);
}

TEST_F(TypewriterTest, BracketsAndTheNamePlate) {
  SystemSettings.TextSpeed = 3;
  SetNamePlate("x");
  Message(Cp(u8"「あ『い』」"));
  RunMessageTypewriter();
  EXPECT_EQ(BracketDepth, 0);
  EXPECT_EQ(NamePlateBuffer[0], 0);
}

TEST_F(TypewriterTest, SingleBytesNeverStepOverTheEnd) {
  SystemSettings.TextSpeed = 3;
  Message("abc");
  std::memcpy(TextOutBuffer + 4, Cp(u8"ごみ").c_str(), 4);  // stale text after the terminator
  RunMessageTypewriter();
  EXPECT_EQ(RootScriptFrame.m_pTextCursor, TextOutBuffer + 3);
  EXPECT_TRUE(Typed(0, 0));   // "ab"
  EXPECT_FALSE(Typed(2, 0));  // the lone "c" draws nothing, "ごみ" is never reached
  EXPECT_EQ(PendingState, PND_PROMPT);
}

TEST_F(TypewriterTest, EachStepPresentsTheWindow) {
  Message(Cp(u8"あい"));
  Now();
  Wait(50);
  RunMessageTypewriter();
  std::vector<uint32_t> front = Front();
  EXPECT_NE(Rgb(front[size_t(CellY(0) + 5) * kW + CellX(0) + 5]), 0u);
  EXPECT_EQ(Rgb(front[size_t(CellY(0) + 5) * kW + CellX(1) + 5]), 0u);
}

}  // namespace
}  // namespace scenetest
