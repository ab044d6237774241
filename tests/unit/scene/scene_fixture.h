// The story screen on the headless backend: a shown main window whose DC the
// screens library holds, the four screens, a glyph renderer whose characters
// fill their whole cell (so that a typed character is a solid block at a known
// place), the script's buffers, the message page and empty display tables.
#pragma once

#include <ftw.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/picenc/PicEncoder.h"
#include "app/AppBase.h"
#include "files/files_fixture.h"
#include "game/MenuBar.h"
#include "glyph/glyph_fixtures.h"
#include "graphics/AntiFont.h"
#include "graphics/ImageLoader.h"
#include "graphics/VirtualScreen.h"
#include "platform/headless/control.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/text.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/MessageText.h"
#include "scene/SceneLinks.h"
#include "script/ScriptArgs.h"
#include "script/ScriptState.h"
#include "support/headless.h"

namespace scenetest {

using namespace zel;

constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kFont = 24;  // FontSize and the glyph cell width

inline std::string Cp(const char8_t* utf8) { return plat::Utf8ToCp932(reinterpret_cast<const char*>(utf8)); }

inline uint32_t& Px(VirtualScreen* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(s->bits)[size_t(y) * kW + x];
}
inline uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// A pixel word 0x00RRGGBB of a COLORREF as a glyph of full coverage draws it
// on black (each byte c becomes c - 1 for c > 0).
inline uint32_t GlyphOnBlack(COLORREF c) {
  auto f = [](uint32_t v) { return v ? v - 1 : 0; };
  return f(c & 0xFF) << 16 | f((c >> 8) & 0xFF) << 8 | f((c >> 16) & 0xFF);
}

// What the window shows (bytes B, G, R, 0).
inline std::vector<uint32_t> Front() {
  std::vector<uint32_t> out(size_t(kW) * kH);
  plat::ReadFrontBuffer(out.data());
  return out;
}

// Sets the command's parsed arguments A0...: integers, or texts for strings.
struct Arg {
  int type;
  int32_t value;
  const char* text;
  Arg(int v) : type(ARG_INT), value(v), text(nullptr) {}       // NOLINT: a table of arguments
  Arg(const char* t) : type(ARG_STRING), value(0), text(t) {}  // NOLINT
};
inline void SetArgs(std::initializer_list<Arg> args) {
  for (int k = 0; k < kCommandArgCount; ++k) {
    std::memset(CommandArgValues[k], 0, kCommandArgSize);
    CommandArgTypes[k] = ARG_NONE;
  }
  int k = 0;
  for (const Arg& a : args) {
    CommandArgTypes[k] = a.type;
    if (a.text)
      std::strncpy(CommandArgValues[k], a.text, kCommandArgSize - 1);
    else
      std::memcpy(CommandArgValues[k], &a.value, 4);
    ++k;
  }
}

// The boxes shown since the last call, as "caption|text" in CP932.
inline std::vector<std::string> Boxes() {
  std::vector<std::string> out;
  for (const plat::BoxRecord& b : plat::HeadlessBoxLog()) out.push_back(b.caption + "|" + b.text);
  plat::ClearHeadlessBoxLog();
  return out;
}

class SceneTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    plat::ClearHeadlessBoxLog();
    plat::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = plat::DefWindowProcA;
    wc.lpszClassName = "SceneTest";
    ASSERT_NE(plat::RegisterClassExA(&wc), 0);
    window = plat::CreateWindowExA(0, "SceneTest", "", 0x82CB0000u, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                   nullptr);
    ASSERT_NE(window, nullptr);
    plat::ShowWindow(window, plat::SW_SHOW);
    std::memset(&SystemSettings, 0, sizeof SystemSettings);
    SystemSettings.WindowMode = 1;
    SystemSettings.AntiAlias = 1;
    SystemSettings.FontSize = kFont;
    SystemSettings.TextFontSize = kFont;
    SystemSettings.TextSpeed = 1;
    SystemSettings.FilterLevel = 70;
    MenuBarShown = 0;
    vsSetDC(plat::GetDC(window));
    vsSetBitDepth(32);
    for (VirtualScreen** s : {&SceneScreen, &ComposeScreen, &SettledScreen, &DisplayScreen}) {
      *s = vsCreateScreen(kW, kH);
      ASSERT_NE(*s, nullptr);
    }
    vsSetCurrentScreen(DisplayScreen);
    vsInitHelpers(window, ComposeScreen, DisplayScreen);
    fake.width = kFont;
    fake.mask = glyphtest::Rect(0, 0, 256, 256);
    GetAntiFont()->SetRasterizer(&fake);
    GetAntiFont()->ClearCache();
    vsCreateFont(DisplayScreen, "Face", kFont);

    ASSERT_TRUE(InitScriptBuffers());
    AppendPredefinedScriptNames();
    std::memset(TextOutBuffer, 0, kTextOutSize);
    RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor = TextOutBuffer;
    RootScriptFrame.m_pReadMark = nullptr;
    RootScriptFrame.m_nLine = 0;
    CurrentSection[0] = CurrentLocalLabel[0] = 0;
    ASSERT_TRUE(InitMessageTextBuffer());
    ClearMessageText();
    NamePlateBuffer[0] = 0;
    TextColor = RGB(255, 255, 255);
    ShadowWord = 0;
    BracketDepth = 0;
    ContinueFlag = 0;
    LastCharTime = 0;
    PendingState = SavedPendingState = PND_NONE;
    SkipMode = SKIP_NORMAL;
    CurrentWindow = -1;
    WaitIconStart = 0;
    FramePhase = 1;
    ClearGraphicCommands();
    SetSceneLinks(nullptr);
    ResetSceneLinkDefaults();
    SetImageLoaderEnv(CImageLoaderEnv{});
    FreeDisplayTables();
  }
  void TearDown() override {
    FreeDisplayTables();
    SetSceneLinks(nullptr);
    FreeScriptTables();
    FreeNodeList(&ReadMarkList);  // kept by the script tables across a script change
    FreeNodeList(&GlobalVarList);
    vsDeleteFont(DisplayScreen);
    GetAntiFont()->SetRasterizer(nullptr);
    GetAntiFont()->ClearCache();
    vsResetCurrentScreen();
    for (VirtualScreen** s : {&DisplayScreen, &SettledScreen, &ComposeScreen, &SceneScreen}) {
      vsDeleteScreen(*s);
      *s = nullptr;
    }
    vsReleaseDC();
    if (!folder.empty()) {
      nftw(
          folder.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
          FTW_DEPTH | FTW_PHYS);
    }
    HeadlessTest::TearDown();
  }

  // A game folder with a grp folder for picture files.
  void MakeGameFolder() {
    char tmpl[] = "/tmp/zel-scene-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
    ASSERT_TRUE(plat::SetGameFolder(folder));
    folder = plat::GetGameFolder();
    ASSERT_EQ(mkdir((folder + "/grp").c_str(), 0755), 0);
  }
  void Picture(const std::string& name, const picenc::Bytes& bytes) {
    ASSERT_TRUE(files_test::WriteBytes(folder + "/grp/" + name, bytes)) << name;
  }

  // A table of one window at (x, y), w x h, text origin (ox, oy), the given
  // columns and lines and spacing; it is the current window, shown.
  CMsgWindowRecord* OneWindow(int x, int y, int w, int h, int ox, int oy, int columns, int lines,
                              int pitchX = 0, int pitchY = 0) {
    CreateWindowTable(1);
    CurrentWindow = 0;
    CMsgWindowRecord* win = GetWindowRecord(0);
    win->sX = SHORT(x);
    win->sY = SHORT(y);
    win->sWidth = SHORT(w);
    win->sHeight = SHORT(h);
    win->sOriginX = win->sCursorX = SHORT(ox);
    win->sOriginY = win->sCursorY = SHORT(oy);
    win->cColumns = static_cast<signed char>(columns);
    win->cLines = static_cast<signed char>(lines);
    win->cPitchX = static_cast<signed char>(pitchX);
    win->cPitchY = static_cast<signed char>(pitchY);
    win->cVisible = 1;
    return win;
  }

  // Puts an expanded message into TextOutBuffer and queues the typewriter.
  void Message(const std::string& text) {
    std::memset(TextOutBuffer, 0, kTextOutSize);
    std::memcpy(TextOutBuffer, text.data(), text.size());
    RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor = TextOutBuffer;
    SetGraphicCommand(GC_TYPEWRITER, CurrentWindow);
    PendingState = PND_TYPING;
  }

  CAppBase app;
  HWND window = nullptr;
  glyphtest::FakeRasterizer fake;
  std::string folder;
};

}  // namespace scenetest
