// The switch between window and full screen on every path (item 300, maximise,
// focus loss and its return, a start in full screen), the window's placement,
// the saved window mode, the menu bar and the resolution items; the display
// modes chosen from the resolution items.
#include <sys/stat.h>

#include "graphics/DirectDraw.h"
#include "menu/menu_fixture.h"
#include "platform/display.h"
#include "platform/headless/control.h"
#include "platform/window.h"

namespace {

using namespace ::plat;
using menutest::MenuTest;
using menutest::U8;

class FullScreenTest : public MenuTest {
 protected:
  static int ModeCount() { return zel::GetDirectDraw()->GetModeCount(); }
  // Every resolution item greyed (1), every one enabled (0), or mixed (-1).
  static int ResolutionGrey() {
    int greyed = 0;
    for (int i = 0; i < ModeCount(); ++i) greyed += Greyed(zel::kItemFirstResolution + UINT(i));
    return greyed == ModeCount() ? 1 : greyed == 0 ? 0 : -1;
  }
  bool IsFullScreenStyle() const { return (GetWindowLongA(Window(), GWL_STYLE) & WS_CAPTION) != WS_CAPTION; }

  // The state both twins leave, for the window mode they switched to.
  void ExpectState(int windowMode, int savedWord) {
    EXPECT_EQ(zel::SystemSettings.WindowMode, windowMode);
    EXPECT_EQ(SavedWindowMode(), savedWord);
    EXPECT_EQ(Checked(zel::kItemFullScreen), windowMode == 0);
    EXPECT_EQ(ResolutionGrey(), windowMode == 0 ? 1 : 0);
    EXPECT_EQ(GetMenu(Window()) == zel::MainMenu, windowMode == 1);
    EXPECT_EQ(zel::MenuBarShown, windowMode);
    EXPECT_EQ(IsFullScreenStyle(), windowMode == 0);
    DisplayMode desk = GetDesktopMode();
    if (windowMode == 0) {
      EXPECT_EQ(desk.width, 800);
      EXPECT_EQ(desk.height, 600);
    } else {
      EXPECT_EQ(desk.width, 1024);
      EXPECT_EQ(desk.height, 768);
    }
  }
  void ExpectPlacement() {
    RECT r;
    GetWindowRect(Window(), &r);
    if (zel::SystemSettings.WindowMode == 0) {
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.top, 0);
      return;
    }
    RECT want{0, 0, 800, 600};
    AdjustWindowRect(&want, DWORD(GetWindowLongA(Window(), GWL_STYLE)), TRUE);
    const int w = want.right - want.left, h = want.bottom - want.top;
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_EQ(r.left, (1024 - w) / 2);
    EXPECT_EQ(r.top, (768 - h) / 2);
  }
  void Maximise() { SendMessageA(Window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0); }
};

TEST_F(FullScreenTest, MenuItemBothWays) {
  ASSERT_EQ(Start(), 1);
  ExpectState(1, 1);
  Command(zel::kItemFullScreen);
  ExpectState(0, 0);
  ExpectPlacement();
  Command(zel::kItemFullScreen);
  ExpectState(1, 1);
  ExpectPlacement();
  EXPECT_EQ(zel::SystemSettings.WindowedWidth, 1024);
  EXPECT_EQ(zel::SystemSettings.WindowedHeight, 768);
  EXPECT_TRUE(Checked(zel::kItemFirstResolution + UINT(zel::GetDirectDraw()->FindMode(1024, 768))));
}

TEST_F(FullScreenTest, MaximiseThenMenuSavesFullScreenThenWindowed) {
  ASSERT_EQ(Start(), 1);
  Maximise();
  ExpectState(0, 0);
  EXPECT_FALSE(IsIconic(Window()));
  Command(zel::kItemFullScreen);
  ExpectState(1, 1);
  Maximise();
  ExpectState(0, 0);
  Maximise();
  ExpectState(1, 1);
}

TEST_F(FullScreenTest, FocusLossLeavesFullScreenWithoutSavingAndComesBack) {
  ASSERT_EQ(Start(), 1);
  Command(zel::kItemFullScreen);
  ExpectState(0, 0);
  headless::SetActive(false);
  Drain();
  EXPECT_TRUE(IsIconic(Window()));
  ExpectState(1, 0);  // windowed and minimised; the saved word stays full screen
  // Restored from the task bar: full screen again.
  headless::RestoreFromTaskbar();
  headless::SetActive(true);
  Drain();
  EXPECT_FALSE(IsIconic(Window()));
  ExpectState(0, 0);
}

TEST_F(FullScreenTest, StartInFullScreenGreysAndMaximiseEnablesAgain) {
  // A settings file that says full screen.
  mkdir(Path("save").c_str(), 0755);
  zel::SystemSettingsWords s{};
  zel::SetDefaultSystemSettings(&s, zel::SystemSettingsEnv{1024, 768, 24});
  s.WindowMode = 0;
  std::vector<BYTE> bytes = zel::EncodeSystemSettings(s);
  ASSERT_TRUE(gametest::WriteFile(Path("save/system.dat"), std::string(bytes.begin(), bytes.end())));
  ASSERT_EQ(Start(), 1);
  ExpectState(0, 0);
  Maximise();
  ExpectState(1, 1);
  Maximise();
  ExpectState(0, 0);
}

TEST_F(FullScreenTest, AltShowsTheMenuBarRightAfterTheSwitch) {
  ASSERT_EQ(Start(), 1);
  Command(zel::kItemFullScreen);
  ASSERT_EQ(zel::MenuBarShown, 0);
  SendMessageA(Window(), WM_SYSKEYUP, VK_MENU, 0);
  EXPECT_EQ(GetMenu(Window()), zel::MainMenu);
  EXPECT_EQ(zel::MenuBarShown, 1);
  // The bar shown in full screen: the resolutions stay greyed.
  EXPECT_EQ(ResolutionGrey(), 1);
  Command(zel::kItemFullScreen);
  ExpectState(1, 1);
}

// ---- Display modes ------------------------------------------------------------------

// Accepts every mode in the mode test, so that the list can hold a size the
// desktop then refuses.
class AcceptAll : public zel::IDisplayInfo {
 public:
  int GetDeviceCaps(int index) override { return zel::GetPlatformDisplayInfo()->GetDeviceCaps(index); }
  BOOL GetVersionEx(OSVERSIONINFOA* info) override {
    return zel::GetPlatformDisplayInfo()->GetVersionEx(info);
  }
  HRESULT EnumDisplayModes(DWORD flags, void* context, LPDDENUMMODESCALLBACK callback) override {
    return zel::GetPlatformDisplayInfo()->EnumDisplayModes(flags, context, callback);
  }
  LONG ChangeDisplaySettings(DEVMODEA*, DWORD) override { return DISP_CHANGE_SUCCESSFUL; }
};

TEST_F(FullScreenTest, ResolutionItems) {
  ASSERT_EQ(Start(), 1);
  zel::CDirectDraw* modes = zel::GetDirectDraw();
  const int small = modes->FindMode(800, 600), large = modes->FindMode(1024, 768);
  ASSERT_GE(small, 0);
  ASSERT_GE(large, 0);
  const UINT smallItem = zel::kItemFirstResolution + UINT(small),
             largeItem = zel::kItemFirstResolution + UINT(large);

  // The mode in effect: nothing changes, success.
  zel::SystemSettings.WindowedWidth = 1;
  EXPECT_EQ(zel::ChangeDisplayMode(Window(), large), 1);
  EXPECT_EQ(zel::SystemSettings.WindowedWidth, 1);
  zel::SystemSettings.WindowedWidth = 1024;
  // Indexes outside the list.
  EXPECT_EQ(zel::ChangeDisplayMode(Window(), -1), 0);
  EXPECT_EQ(zel::ChangeDisplayMode(Window(), modes->GetModeCount()), 0);
  EXPECT_EQ(zel::SelectDisplayModeBySize(Window(), 1000, 700), 0);

  // Another listed mode: the desktop, the size to keep, the marks, the window.
  Command(smallItem);
  EXPECT_EQ(GetDesktopMode().width, 800);
  EXPECT_EQ(GetDesktopMode().height, 600);
  EXPECT_EQ(zel::SystemSettings.WindowedWidth, 800);
  EXPECT_EQ(zel::SystemSettings.WindowedHeight, 600);
  EXPECT_TRUE(Checked(smallItem));
  EXPECT_FALSE(Checked(largeItem));
  RECT r;
  GetWindowRect(Window(), &r);
  EXPECT_EQ(r.left, std::max(1, 800 - int(r.right - r.left)) / 2);
  EXPECT_TRUE(Boxes().empty());

  // A size the list holds and the desktop refuses: the message, nothing changed.
  AcceptAll accept;
  modes->SetDisplayInfo(&accept);
  DDSURFACEDESC desc{};
  desc.dwWidth = 4096;
  desc.dwHeight = 2160;
  desc.ddpfPixelFormat.dwRGBBitCount = 32;
  ASSERT_EQ(modes->AddCandidateMode(desc), 1);
  modes->SortModes();
  modes->SetDisplayInfo(nullptr);
  const int huge = modes->FindMode(4096, 2160);
  ASSERT_GE(huge, 0);
  Command(zel::kItemFirstResolution + UINT(huge));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{U8(u8"ZEL|解像度の変更に失敗しました。")}));
  EXPECT_EQ(GetDesktopMode().width, 800);
  EXPECT_EQ(zel::SystemSettings.WindowedWidth, 800);
  EXPECT_TRUE(Checked(smallItem));

  // An id past the list does nothing.
  ClearHeadlessBoxLog();
  Command(zel::kItemFirstResolution + UINT(modes->GetModeCount()));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(GetDesktopMode().width, 800);
}

TEST_F(FullScreenTest, WindowedAgainSelectsTheRecordedDesktopSize) {
  ASSERT_EQ(Start(), 1);
  zel::CDirectDraw* modes = zel::GetDirectDraw();
  Command(zel::kItemFirstResolution + UINT(modes->FindMode(800, 600)));
  ASSERT_EQ(GetDesktopMode().width, 800);
  Command(zel::kItemFullScreen);
  Command(zel::kItemFullScreen);
  // The desktop recorded before the first change comes back, with its mark.
  EXPECT_EQ(GetDesktopMode().width, 1024);
  EXPECT_EQ(zel::SystemSettings.WindowedWidth, 1024);
  EXPECT_TRUE(Checked(zel::kItemFirstResolution + UINT(modes->FindMode(1024, 768))));
  EXPECT_FALSE(Checked(zel::kItemFirstResolution + UINT(modes->FindMode(800, 600))));
}

}  // namespace
