// Set-up shared by the show and hide tests: a temporary game folder with grp
// and save, the script tables with the predefined names, the display tables
// made by each test, four screens, the picture loader with the colour filter
// in force and a recording BMP writer, and the show and hide links with a fake
// clock, pump, keys, tick and drawing (the game object's words are the
// defaults' own).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../../tools/picenc/PicEncoder.h"
#include "files/files_fixture.h"
#include "graphics/ImageLoader.h"
#include "graphics/ImageRecord.h"
#include "graphics/VirtualScreen.h"
#include "platform/backend.h"
#include "platform/headless/control.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "resources/Resources.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/SceneLinks.h"
#include "scene/ShowHide.h"
#include "scene/ShowHideLinks.h"
#include "script/ScriptArgs.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "support/script_lines.h"

namespace showhide_test {

using namespace zel;
using picenc::Bytes;
using picenc::RgbaImage;

inline std::string Cp(const char8_t* utf8) { return plat::Utf8ToCp932(reinterpret_cast<const char*>(utf8)); }
inline std::string Utf8(const std::string& cp932) { return plat::Cp932ToUtf8(cp932); }
inline std::string U8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// What the fake services saw and how they answer.
struct FakeHost {
  DWORD now = 1000;
  int pumps = 0;
  int pumpEndsAt = -1;  // the pass on which the pump reports the end of the program
  DWORD keys = 0;       // bits answered by IsKeyDown
  int ticks = 0;
  std::function<void()> onTick;
  int rasterResets = 0;
  std::vector<std::string> draws;  // "NAME x y layer frame frames alpha compose overlay"
};

inline FakeHost& Host() {
  static FakeHost host;
  return host;
}

// The fake clock moves by 1 ms on every pass of the pump.
inline DWORD FakeGetTime() { return Host().now; }
inline int FakePumpMessage() {
  FakeHost& h = Host();
  ++h.pumps;
  ++h.now;
  return h.pumps == h.pumpEndsAt ? 0 : 1;
}
inline int FakeIsKeyDown(DWORD bit) { return (Host().keys & bit) ? 1 : 0; }
inline void FakeEventModeTick() {
  ++Host().ticks;
  if (Host().onTick) Host().onTick();
}
inline void FakeResetRaster() { ++Host().rasterResets; }
inline void FakeDrawImageRecord(CImageRecord* rec, int x, int y, int layer, int frame, int frames, int alpha,
                                int compose, int overlay) {
  Host().draws.push_back(std::string(rec->szName) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(layer) + " " + std::to_string(frame) + " " + std::to_string(frames) +
                         " " + std::to_string(alpha) + " " + std::to_string(compose) + " " +
                         std::to_string(overlay));
}

inline std::vector<std::pair<std::string, Bytes>>& WrittenBmps() {
  static std::vector<std::pair<std::string, Bytes>> written;
  return written;
}
inline int RecordBmp(const char* name, const BYTE* bytes, DWORD size) {
  WrittenBmps().emplace_back(name, Bytes(bytes, bytes + size));
  return 1;
}

inline void SetScenePendingWord(int v) { ShowHideLinkDefaultWords().scenePending = v; }

// A picture of one colour (blue, green, red), alpha 255.
inline RgbaImage Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, b, g, r, 255);
  return img;
}

// A picture whose pixels differ in every colour byte.
inline RgbaImage Pattern(int w, int h) {
  RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.Set(x, y, uint8_t(40 + 37 * x + y), uint8_t(200 - 11 * y + x), uint8_t(90 + 23 * x * y), 255);
  return img;
}

inline uint32_t Pixel(VirtualScreen* screen, int x, int y) {
  uint32_t v;
  std::memcpy(&v, vsGetBits(screen) + (size_t(y) * 800 + x) * 4, 4);
  return v;
}

class ShowHideTest : public files_test::GameFolderTest {
 protected:
  void SetUp() override {
    plat::InstallHeadlessBackend();
    plat::headless::Reset();
    InstallResources();
    GameFolderTest::SetUp();
    Mkdir("grp");
    Mkdir("save");
    plat::ClearHeadlessBoxLog();
    ResetWords();
    ScriptHost.pszProgramDir = "";
    ScriptHost.pfnSetScenePending = SetScenePendingWord;
    ASSERT_TRUE(InitScriptBuffers());
    AppendPredefinedScriptNames();
    std::memcpy(RootScriptFrame.m_szFileName, "START", 6);

    CImageLoaderEnv env;
    env.pnColorFilter = &MonoMode;
    env.pfnWriteBmpFile = RecordBmp;
    SetImageLoaderEnv(env);
    WrittenBmps().clear();

    Host() = FakeHost();
    m_links = DefaultShowHideLinks();
    m_links.GetTime = FakeGetTime;
    m_links.PumpMessage = FakePumpMessage;
    m_links.IsKeyDown = FakeIsKeyDown;
    m_links.EventModeTick = FakeEventModeTick;
    m_links.DrawImageRecord = FakeDrawImageRecord;
    m_links.ResetRaster = FakeResetRaster;
    SetShowHideLinks(&m_links);

    for (VirtualScreen** s : {&SceneScreen, &ComposeScreen, &SettledScreen, &DisplayScreen}) {
      if (!*s) *s = vsCreateScreen(800, 600);
      vsClear(*s, 0);
    }
  }

  void TearDown() override {
    FreeDisplayTables();
    SetShowHideLinks(nullptr);
    SetSceneLinks(nullptr);
    SetImageLoaderEnv(CImageLoaderEnv{});
    ResetWords();
    EXPECT_EQ(LiveScriptBlocks(), 0) << "nodes or value blocks left allocated";
    GameFolderTest::TearDown();
    plat::headless::Reset();
  }

  static void ResetWords() {
    EndAllMacroFrames();
    FreeScriptTables();
    FreeNodeList(&GlobalVarList);
    FreeNodeList(&BacklogList);
    FreeNodeList(&ReadMarkList);
    ScriptHost = ScriptHostLink{};
    ResetScriptServiceRecorder();
    ResetShowHideLinkDefaults();
    ClearGraphicCommands();
    MonoMode = 0;
    FillColor = 0;
    PendingState = PND_NONE;
    SkipMode = SKIP_NORMAL;
  }

  // Runs one script line through the executor, as the only line after ::START,
  // so that the keyword lookup and the argument parser run as in a game.
  static void RunLine(const std::string& line) { zel::test::RunOneScriptLine(line); }
  // Only the argument slots, from "(a,b,...)".
  static void SetArgs(const char* list) {
    const char* p = list;
    ParseArgList(&p, CommandArgValues, CommandArgTypes);
  }

  void WritePicture(const std::string& file, const Bytes& data) {
    ASSERT_TRUE(files_test::WriteBytes(U("grp/" + file), data)) << file;
  }
  // A 24-bit picture NAME.bmp.
  void WriteBmp(const std::string& name, const RgbaImage& img) {
    WritePicture(name + ".bmp", picenc::EncodeBmp24(img));
  }
  // A format-3 animation NAME.abm of frames w x h, one group per record.
  void WriteAnimation(const std::string& name, int frames, const std::vector<std::vector<int16_t>>& records) {
    std::vector<RgbaImage> images;
    for (int f = 0; f < frames; ++f) images.push_back(Solid(4, 4, uint8_t(10 * f), 0, 0));
    std::vector<picenc::AnimRecord> recs;
    for (const auto& values : records) recs.push_back({0, 0, values});
    WritePicture(name + ".abm", picenc::EncodeAnimFrames(images, recs));
  }

  // "caption|text" of the boxes shown since the last call, in UTF-8.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const plat::BoxRecord& b : plat::HeadlessBoxLog())
      out.push_back(Utf8(b.caption) + "|" + Utf8(b.text));
    plat::ClearHeadlessBoxLog();
    return out;
  }
  // A debug box as Boxes() lists it.
  static std::string Debug(const char8_t* text) {
    return std::string(reinterpret_cast<const char*>(u8"デバッグ|")) + reinterpret_cast<const char*>(text);
  }

  static CImageRecord* Sprite(int n) { return GetSpriteRecord(n); }
  static CButtonRecord* Button(int n) { return GetButtonRecord(n); }
  static CGaugeRecord* Gauge(int n) { return GetGaugeRecord(n); }
  static ShowHideLinkWords& Words() { return ShowHideLinkDefaultWords(); }

  ShowHideLinks m_links{};
};

}  // namespace showhide_test
