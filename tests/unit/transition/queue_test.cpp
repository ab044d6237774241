// The graphic-command queue and its processor: queue operations, dispatch of
// the two runners, progress, the shared end rule, the window clears and the
// default frame.
#include "transition/transition_fixture.h"

using namespace tt;

namespace {

// Drives the graphic-command queue and its processor, with Rec() logging the calls and supplying
// clock and state. Entry 0 holds the command being run, or a timer, while members of code 68 wait
// in entries 1 to 7. The processor hands the code in entry 0 to a registered runner, a window
// clear or the default frame, and a finished command leaves the entry so that those behind it move
// up. Queue, runners, settings and script frame are globals, so tests that set runners or text
// pointers put them back to null.
struct QueueCase {
  const char* name;
  void (*build)();  // fills the queue
  // A row gives the leading entries; the rest are zero by aggregate initialisation, which means
  // free, so {} expects an empty queue.
  int32_t codes[kGraphicCommandCount];
  int32_t w1[kGraphicCommandCount];
};

// The numbers 10, 11, 12 and on show which members survived and in what order. Members(8) is one
// more than entries 1 to 7 can hold, so number 17 is lost.
void Members(int n) {
  for (int i = 0; i < n; ++i) AddGraphicCommand(68, 10 + i);
}

// SetGraphicCommand empties the queue before it fills entry 0, while a timer added with
// AddGraphicCommand takes entry 0 and leaves the members alone. Removing entry 2 from 10, 11, 12
// closes the gap and leaves 10, 12.
const QueueCase kQueueCases[] = {
    {"set alone", [] { SetGraphicCommand(6, 1); }, {6}, {1}},
    {"set drops members", [] { Members(3), SetGraphicCommand(65, 2); }, {65}, {2}},
    {"members fill 1 to 7", [] { Members(3); }, {0, 68, 68, 68}, {0, 10, 11, 12}},
    {"eighth member dropped",
     [] { Members(8); },
     {0, 68, 68, 68, 68, 68, 68, 68},
     {0, 10, 11, 12, 13, 14, 15, 16}},
    {"timer keeps members", [] { Members(2), AddGraphicCommand(65, 500); }, {65, 68, 68}, {500, 10, 11}},
    {"remove 0 shifts up",
     [] { Members(2), AddGraphicCommand(65, 500), RemoveGraphicCommand(0); },
     {68, 68},
     {10, 11}},
    {"remove middle", [] { Members(3), RemoveGraphicCommand(2); }, {0, 68, 68}, {0, 10, 12}},
    {"remove out of range",
     [] { SetGraphicCommand(6, 1), RemoveGraphicCommand(8), RemoveGraphicCommand(-1); },
     {6},
     {1}},
    {"clear", [] { Members(3), AddGraphicCommand(65, 1), ClearGraphicCommands(); }, {}, {}},
    {"reset", [] { Members(3), AddGraphicCommand(65, 1), ResetGraphicCommands(); }, {}, {}},
};

TEST_F(TransitionTest, QueueOperations) {
  for (const QueueCase& c : kQueueCases) {
    ClearGraphicCommands();
    c.build();
    for (int i = 0; i < kGraphicCommandCount; ++i) {
      EXPECT_EQ(GraphicCommandQueue[i].nCode, c.codes[i]) << c.name << " entry " << i;
      // A free entry may still hold old words, so w1 is compared only beside a nonzero code.
      if (c.codes[i]) {
        EXPECT_EQ(GraphicCommandQueue[i].nWord[0], c.w1[i]) << c.name << " entry " << i;
      }
    }
  }
}

TEST_F(TransitionTest, FindSkipsFreeEntriesAndGroupLookupSkipsTheTimer) {
  AddGraphicCommand(65, 3);  // a timer of 3 ms in entry 0
  AddGraphicCommand(68, 3);
  AddGraphicCommand(68, 5);
  GraphicCommandQueue[4].nWord[0] = 9;  // a free entry with a matching w1
  EXPECT_EQ(FindGraphicCommand(3), 0);
  // The timer's w1 is a duration that happens to equal the first member's number; the group lookup
  // must pass over entry 0 or it would return the timer.
  EXPECT_EQ(FindGroupMember(3), 1);
  EXPECT_EQ(FindGroupMember(5), 2);
  EXPECT_EQ(FindGraphicCommand(9), -1);
  EXPECT_EQ(FindGroupMember(9), -1);
}

// An animated sprite makes the default frame recompose, so it reports 1.
struct DispatchCase {
  int32_t code;
  int defaultFrame;
};
const DispatchCase kDispatch[] = {{0, 1},  {1, 1},  {2, 1},  {71, 1}, {72, 1}, {73, 1}, {74, 1}, {75, 1},
                                  {68, 0}, {69, 0}, {70, 0}, {76, 0}, {80, 0}, {6, 0},  {39, 0}, {-3, 0}};

TEST_F(TransitionTest, DefaultFrameRunsForItsCodesUnlessTheScreenIsFaded) {
  CImageRecord bg{}, anim{};
  std::strcpy(bg.szName, "bg");
  bg.cFormat = IMG_RGB;
  std::strcpy(anim.szName, "a");
  anim.cFormat = IMG_ANIM_FRAMES;
  Rec().sprites = {&bg, &anim};
  CBuffer d, s, c, n;
  AttachScreenView(&d, LAYER_DISPLAY);
  AttachScreenView(&s, LAYER_SETTLED);
  AttachScreenView(&c, LAYER_COMPOSE);
  AttachScreenView(&n, LAYER_SCENE);
  for (const DispatchCase& dc : kDispatch) {
    ClearGraphicCommands();
    // Written straight into the entry, so that values such as 0 and -3 reach the dispatch whatever
    // SetGraphicCommand does with them.
    GraphicCommandQueue[0].nCode = dc.code;
    Rec().screenFade = 0;
    EXPECT_EQ(RunSpriteMotion(d, s, c, n), dc.defaultFrame) << dc.code;
    Rec().screenFade = 1;
    EXPECT_EQ(RunSpriteMotion(d, s, c, n), 0) << dc.code;
  }
}

TEST_F(TransitionTest, RegisteredRunnersTakeTheirCodes) {
  static int motions = 0, fades = 0;
  // Both runners return 1, so only the counters tell which of them took a code: four codes go to
  // the motion runner and two to the fade runner. Code 68 in entry 0 goes to neither.
  SetSpriteMotionRunner([](CBuffer&, CBuffer&, CBuffer&, CBuffer&) { return ++motions, 1; });
  SetScreenFadeRunner([](CBuffer&, CBuffer&, CBuffer&, CBuffer&) { return ++fades, 1; });
  for (int32_t code : {39, 64, 65, 67}) {
    SetGraphicCommand(code);
    EXPECT_EQ(UpdateGraphicCommand(), 1) << code;
  }
  for (int32_t code : {71, 74}) {
    SetGraphicCommand(code);
    EXPECT_EQ(UpdateGraphicCommand(), 1) << code;
  }
  SetGraphicCommand(68);
  EXPECT_EQ(UpdateGraphicCommand(), 0);
  EXPECT_EQ(motions, 4);
  EXPECT_EQ(fades, 2);
  // The registration is global and would otherwise stay in force for the tests that follow.
  SetSpriteMotionRunner(nullptr);
  SetScreenFadeRunner(nullptr);
  // Without their runners the codes stand in entry 0 doing nothing.
  for (int32_t code : {39, 65, 71, 76, 3, 8, 38, 77, 81}) {
    SetGraphicCommand(code);
    EXPECT_EQ(UpdateGraphicCommand(), 0) << code;
    EXPECT_EQ(GraphicCommandCode(), code);
  }
}

struct ProgressCase {
  DWORD elapsed;
  int32_t duration;
  bool half;
  int32_t expected;
};
// The full scale runs to 256 over the whole duration and cuts fractions off: 999 of 1000 is 255.
// The half scale reaches 512 at half the duration and stays there. Its value is cut before a last
// doubling: 1 of 3 gives 512 / 3 = 170, doubled to 340, where 1024 / 3 would give 341. A zero or
// negative duration yields the final value at once.
const ProgressCase kProgress[] = {
    {0, 1000, false, 0},      {250, 1000, false, 64},    {999, 1000, false, 255}, {1000, 1000, false, 256},
    {5000, 1000, false, 256}, {250, 1000, true, 256},    {499, 1000, true, 510},  {500, 1000, true, 512},
    {300, 300, false, 256},   {1, 3, true, 340},         {0, 0, false, 256},      {0, -300, false, 256},
    {0, 0, true, 512},        {0, INT32_MIN, true, 512},
};

TEST_F(TransitionTest, ProgressOnBothScales) {
  Rec().now = 70000;
  for (const ProgressCase& c : kProgress) {
    const int32_t start = int32_t(Rec().now - c.elapsed);
    EXPECT_EQ(GraphicProgress(start, c.duration, c.half), c.expected)
        << c.elapsed << " of " << c.duration << (c.half ? " half" : "");
  }
  // Skipping or no effects: the final value at once.
  for (int mode : {4, 8}) {
    Rec().skipMode = mode;
    EXPECT_EQ(GraphicProgress(int32_t(Rec().now), 1000, false), 256);
    EXPECT_EQ(GraphicProgress(int32_t(Rec().now), 1000, true), 512);
  }
  // Mode 2 does not count as skipping, so the progress is measured from the clock again, until
  // NoEffects forces the end value.
  Rec().skipMode = 2;
  EXPECT_EQ(GraphicProgress(int32_t(Rec().now), 1000, false), 0);
  SystemSettings.NoEffects = 1;
  EXPECT_EQ(GraphicProgress(int32_t(Rec().now), 1000, false), 256);
}

TEST_F(TransitionTest, EndRuleReleasesTheScriptAndKeepsTheBacklog) {
  for (int32_t state : {kPendingEffect, kPendingBacklog}) {
    SetGraphicCommand(65, 100);
    AddGraphicCommand(68, 4);
    // Ending a command clears the pending effect so that the script can go on, but an open backlog
    // has to outlive it; the other results are the same for both states.
    Rec().pendingState = state;
    Rec().framePhase = 1;
    Rec().saveAllowed = Rec().loadAllowed = 0;
    EXPECT_EQ(EndGraphicCommand(), 1);
    EXPECT_EQ(Rec().pendingState, state == kPendingBacklog ? kPendingBacklog : kPendingNone);
    EXPECT_EQ(Rec().framePhase, 0);
    EXPECT_EQ(Rec().saveAllowed, 1);
    EXPECT_EQ(Rec().loadAllowed, 1);
    EXPECT_EQ(GraphicCommandQueue[0].nCode, 68);  // the waiting member moved up
    EXPECT_EQ(GraphicCommandQueue[1].nCode, 0);
  }
}

TEST_F(TransitionTest, WindowClearPresentsOnlyForCodeOne) {
  char text[] = "abc";
  // The cursor starts inside a local text, so that its move to TextOutBuffer can be seen.
  RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor = text + 2;
  for (int32_t code : {1, 2}) {
    Rec().calls.clear();
    Rec().messageText = "page";
    Rec().pendingState = 16;  // PND_FPROMPT
    Rec().framePhase = 1;
    // Unlike the end rule, which sets saving and loading to 1, a window clear must leave this 0.
    Rec().saveAllowed = 0;
    SetGraphicCommand(code, 0);
    EXPECT_EQ(UpdateGraphicCommand(), 0) << code;
    EXPECT_TRUE(Logged("ResetWindowText 0"));
    EXPECT_TRUE(Logged("DrawMsgWindow 0 1 " + std::to_string(code == 1 ? 1 : 0))) << code;
    EXPECT_EQ(Rec().messageText, "");
    EXPECT_EQ(GraphicCommandCode(), 0);
    EXPECT_EQ(Rec().pendingState, kPendingNone);
    EXPECT_EQ(Rec().framePhase, 0);
    EXPECT_EQ(Rec().saveAllowed, 0);  // save and load stay as they were
    EXPECT_EQ(RootScriptFrame.m_pTextCursor, TextOutBuffer);
    EXPECT_EQ(RootScriptFrame.m_pTextStart, TextOutBuffer);
  }
  // With the backlog open the state stays; with no current window nothing is drawn.
  Rec().calls.clear();
  Rec().pendingState = kPendingBacklog;
  // The command is still used up without a window; only the drawing is left out.
  Rec().currentWindow = -1;
  SetGraphicCommand(1, 0);
  EXPECT_EQ(UpdateGraphicCommand(), 0);
  EXPECT_EQ(Rec().pendingState, kPendingBacklog);
  EXPECT_FALSE(Logged("DrawMsgWindow 0 1 1"));
  RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor = nullptr;
}

TEST_F(TransitionTest, DefaultFrameNeedsSomethingThatMovesAndHoldsWhileScenePending) {
  CImageRecord bg{}, sys{};
  std::strcpy(bg.szName, "bg");
  bg.cFormat = IMG_RGB;
  std::strcpy(sys.szName, "sys");
  sys.cFormat = IMG_RGBA;
  sys.cKind = 1;
  EXPECT_EQ(RecomposeScene(), 0);  // no sprite table yet
  Rec().sprites = {&bg, &sys};
  EXPECT_EQ(RecomposeScene(), 0);  // nothing animated, no raster, no overlay
  Rec().overlayActive = 1;
  Rec().scenePending = 1;
  EXPECT_EQ(RecomposeScene(), 0);
  Rec().scenePending = 0;
  // Only the scene layer gets this colour, so finding it all over the display shows that the
  // composed scene was copied. That is also why record 0, the background, is not drawn again
  // below.
  FillScreen(LAYER_SCENE, kNew);
  Rec().calls.clear();
  EXPECT_EQ(RecomposeScene(), 1);
  // The scene with its overlays and the shown window's system sprites, onto the display.
  EXPECT_TRUE(Logged("DrawOverlayEffects 1 1"));
  EXPECT_TRUE(Logged("DrawImageRecord 1 1"));
  EXPECT_FALSE(Logged("DrawImageRecord 0 1"));
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, kNew));
  EXPECT_TRUE(Logged("RedrawWindowText 1 0 null"));
  // The raster wave replaces the overlays; a hidden window keeps its sprites off.
  Rec().rasterState = 2;
  Rec().windowVisibility[0] = kWindowHidden;
  Rec().calls.clear();
  EXPECT_EQ(RecomposeScene(), 1);
  EXPECT_TRUE(Logged("DrawRasterWave 1 1"));
  EXPECT_FALSE(Logged("DrawOverlayEffects 1 1"));
  EXPECT_FALSE(Logged("DrawImageRecord 1 1"));
  EXPECT_FALSE(Logged("RedrawWindowText 1 0 null"));
  // The backlog page is redrawn in place of the window text.
  Rec().pendingState = kPendingBacklog;
  Rec().calls.clear();
  RecomposeScene();
  EXPECT_TRUE(Logged("DrawBacklogPage 1"));
}

TEST_F(TransitionTest, DefaultFrameWithAnimatedSprites) {
  CImageRecord bg{}, anim{}, hidden{}, sys{};
  std::strcpy(bg.szName, "bg");
  bg.cFormat = IMG_RGB;
  std::strcpy(anim.szName, "a");
  anim.cFormat = IMG_ANIM_PARTS;
  hidden.cFormat = IMG_ANIM_BASE;  // no picture: not drawn, not animated
  std::strcpy(sys.szName, "s");
  sys.cFormat = IMG_RGBA;
  sys.cKind = 2;
  Rec().sprites = {&bg, &anim, &hidden, &sys};
  EXPECT_EQ(RecomposeScene(), 1);
  std::vector<std::string> draws;
  for (const std::string& c : Rec().calls)
    if (c.rfind("DrawImageRecord", 0) == 0) draws.push_back(c);
  // With an animated sprite the finished scene cannot be reused: the records with a picture are
  // drawn one by one in index order, here 0, 1 and 3.
  EXPECT_EQ(draws,
            (std::vector<std::string>{"DrawImageRecord 0 1", "DrawImageRecord 1 1", "DrawImageRecord 3 1"}));
  // With no picture at all the composition is cleared to the fill colour.
  bg.szName[0] = anim.szName[0] = sys.szName[0] = 0;
  // One animated record must keep a name, or nothing would move and the frame would return 0
  // before clearing anything.
  std::strcpy(hidden.szName, "h");
  hidden.cKind = 3;
  Rec().windowVisibility[0] = kWindowHidden;
  Rec().fillColor = 0x000000FF;  // red as 0x00BBGGRR
  EXPECT_EQ(RecomposeScene(), 1);
  EXPECT_TRUE(AllOf(LAYER_COMPOSE, 0x00FF0000u));
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, 0x00FF0000u));
}

TEST_F(TransitionTest, DefaultFrameRetypesAnEmptyPageAtWholeMessageSpeed) {
  CImageRecord anim{};
  std::strcpy(anim.szName, "a");
  anim.cFormat = IMG_ANIM_FRAMES;
  Rec().sprites = {&anim};
  char chunk[] = "\\n";
  // Start and cursor are equal and the message is empty, so nothing of the page has been typed
  // yet; at speed 3 the frame resets the window and runs the typewriter instead of redrawing text.
  RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor = chunk;
  SystemSettings.TextSpeed = 3;
  RecomposeScene();
  EXPECT_TRUE(Logged("ResetWindowText 0"));
  EXPECT_TRUE(Logged("DrawMsgWindow 0 1 0"));
  EXPECT_TRUE(Logged("RunTypewriterStep"));
  // Part of the chunk typed: the message so far and that part.
  SystemSettings.TextSpeed = 1;
  char line[] = "ab\\p";
  RootScriptFrame.m_pTextStart = line;
  // Two characters are typed and the "\p" is still ahead, so the redraw joins "xy" from the
  // message and "ab" from the chunk.
  RootScriptFrame.m_pTextCursor = line + 2;
  Rec().messageText = "xy";
  Rec().calls.clear();
  RecomposeScene();
  EXPECT_TRUE(Logged("RedrawWindowText 1 0 xyab"));
  // The frame's pointers lead into local arrays and must not outlive them.
  RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor = nullptr;
}

}  // namespace
