// The display-mode object: the mode filter, its order, the resolution menu and
// the movie surface.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

#include "graphics/DirectDraw.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

using zel::CDirectDraw;

// A display with a chosen desktop, a chosen list of reported modes and mode
// tests that reject chosen sizes.
class FakeDisplay : public zel::IDisplayInfo {
 public:
  // The defaults describe a desktop of 1024x768, 32 bits, 60 Hz. Several tests rely on them
  // without setting anything, such as the desktop record lookup and the checked menu item, so a
  // change here moves their expected values.
  int width = 1024, height = 768, bits = 32, hz = 60;
  std::vector<DDSURFACEDESC> reported;
  // Matched by width and height alone, without the depth. A rejected 1600x900 therefore leaves
  // 1600x1200 accepted.
  std::vector<std::pair<DWORD, DWORD>> rejected;
  std::vector<DEVMODEA> tests;

  int GetDeviceCaps(int index) override {
    switch (index) {
      case HORZRES:
        return width;
      case VERTRES:
        return height;
      case BITSPIXEL:
        return bits;
      case VREFRESH:
        return hz;
    }
    return 0;
  }
  BOOL GetVersionEx(OSVERSIONINFOA* v) override {
    v->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
  }
  // The loop hands the callback a copy of each record, so nothing written through the pointer
  // reaches the reported list. A DDENUMRET_CANCEL answer ends the enumeration early, and the call
  // still returns DD_OK.
  HRESULT EnumDisplayModes(DWORD flags, void* ctx, LPDDENUMMODESCALLBACK cb) override {
    EXPECT_EQ(flags, DDEDM_REFRESHRATES);
    for (DDSURFACEDESC d : reported)
      if (cb(&d, ctx) == DDENUMRET_CANCEL) break;
    return DD_OK;
  }
  // The request is stored before it is judged, so tests also holds the modes that were refused.
  // The flag check proves that a mode is only tried out and the display is not switched.
  LONG ChangeDisplaySettings(DEVMODEA* m, DWORD flags) override {
    EXPECT_EQ(flags, CDS_TEST);
    tests.push_back(*m);
    for (auto r : rejected)
      if (r.first == m->dmPelsWidth && r.second == m->dmPelsHeight) return DISP_CHANGE_BADMODE;
    return DISP_CHANGE_SUCCESSFUL;
  }
};

DDSURFACEDESC Desc(int bits, int w, int h, int hz) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwWidth = DWORD(w);
  d.dwHeight = DWORD(h);
  d.dwRefreshRate = DWORD(hz);
  d.ddpfPixelFormat.dwRGBBitCount = DWORD(bits);
  return d;
}

// Keeps the order of the mode list, so comparing the result checks the sorting as well as the
// filter.
std::vector<std::pair<int, int>> ListedSizes(const CDirectDraw& dd) {
  std::vector<std::pair<int, int>> out;
  for (const DDSURFACEDESC& d : dd.GetModeList()) out.emplace_back(int(d.dwWidth), int(d.dwHeight));
  return out;
}

struct FilterRow {
  int bits, w, h, hz;
  bool rejectedByTest;
};
// Reported in this order, against desktops of 32 and 16 bits.
const FilterRow kReported[] = {
    {32, 1280, 1024, 60, false},  //
    {32, 1024, 768, 60, false},   //
    {32, 1024, 768, 75, false},   // a second refresh rate of one size
    {32, 640, 480, 60, false},    // narrower than 800
    {32, 1024, 500, 60, false},   // lower than 600
    {32, 768, 1024, 60, false},   // portrait
    {32, 800, 600, 60, false},    //
    {32, 1600, 900, 60, true},    // the mode test says no
    {24, 1920, 1080, 60, false},  // another depth
    {32, 1920, 1080, 60, false},  //
    {32, 1280, 720, 60, false},   //
    {16, 1024, 768, 60, false},   //
    {16, 1600, 1200, 60, false},  //
};

// With a 32-bit desktop, 13 reported rows shrink to five: two have another size below the limits,
// one is portrait with a width of 768, one fails the mode test, one repeats 1024x768 and three
// have another depth. The rest come out by width and then by height, which puts 1280x720 before
// 1280x1024 although it was reported later.
TEST(DirectDrawModes, TheFilterKeepsOneSizeOfTheDesktopDepthAtLeast800By600) {
  struct Desktop {
    int bits;
    std::vector<std::pair<int, int>> listed;
  };
  const Desktop desktops[] = {
      {32, {{800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}}},
      {16, {{1024, 768}, {1600, 1200}}},
  };
  for (const Desktop& desk : desktops) {
    SCOPED_TRACE(desk.bits);
    FakeDisplay fake;
    fake.bits = desk.bits;
    for (const FilterRow& r : kReported) {
      fake.reported.push_back(Desc(r.bits, r.w, r.h, r.hz));
      if (r.rejectedByTest) fake.rejected.emplace_back(r.w, r.h);
    }
    CDirectDraw dd;
    // The fake has to be in place before Init, which does the enumeration. It is declared before
    // dd so that it also outlives it.
    dd.SetDisplayInfo(&fake);
    ASSERT_EQ(dd.Init(nullptr), 1);
    EXPECT_EQ(ListedSizes(dd), desk.listed);
    EXPECT_EQ(dd.GetModeCount(), int(desk.listed.size()));
    // The test record: size only, every other field zero.
    for (const DEVMODEA& t : fake.tests) {
      EXPECT_EQ(t.dmSize, sizeof(DEVMODEA));
      EXPECT_EQ(t.dmFields, DM_PELSWIDTH | DM_PELSHEIGHT);
      EXPECT_EQ(t.dmBitsPerPel, 0u);
    }
    // The first of two refresh rates is the one kept.
    for (const DDSURFACEDESC& d : dd.GetModeList()) {
      if (d.dwWidth == 1024) {
        EXPECT_EQ(d.dwRefreshRate, 60u);
      }
    }
  }
}

TEST(DirectDrawModes, DesktopModeAndSizeLookups) {
  FakeDisplay fake;
  // Only the reports are filled in here, not the rejections, so 1600x900 passes the mode test and
  // the list holds six sizes instead of five.
  for (const FilterRow& r : kReported) fake.reported.push_back(Desc(r.bits, r.w, r.h, r.hz));
  CDirectDraw dd;
  dd.SetDisplayInfo(&fake);
  dd.Init(nullptr);
  const DEVMODEA& desk = dd.GetDesktopModeRecord();
  EXPECT_EQ(desk.dmPelsWidth, 1024u);
  EXPECT_EQ(desk.dmPelsHeight, 768u);
  EXPECT_EQ(desk.dmBitsPerPel, 32u);
  EXPECT_EQ(desk.dmDisplayFrequency, 60u);
  EXPECT_EQ(desk.dmFields, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY);

  // Index to size and back again must give the same index, which works only because each size is
  // listed once.
  for (int i = 0; i < dd.GetModeCount(); ++i) {
    int w = 0, h = 0;
    ASSERT_EQ(dd.GetModeSize(i, &w, &h), 1);
    EXPECT_EQ(dd.FindMode(w, h), i);
  }
  // Marker values that are no listed size, to show that a failed lookup does not write to its
  // outputs.
  int w = 7, h = 9;
  EXPECT_EQ(dd.GetModeSize(dd.GetModeCount(), &w, &h), 0);
  EXPECT_EQ(dd.GetModeSize(-1, &w, &h), 0);
  EXPECT_EQ(w, 7);  // left as they were
  EXPECT_EQ(h, 9);
  EXPECT_EQ(dd.FindMode(1000, 1000), -1);

  dd.RemoveMode(1024, 768);
  EXPECT_EQ(dd.FindMode(1024, 768), -1);
  // Six modes less the removed one.
  EXPECT_EQ(dd.GetModeCount(), 5);
  dd.ClearModes();
  EXPECT_EQ(dd.GetModeCount(), 0);
  EXPECT_EQ(dd.FindMode(800, 600), -1);
}

// The menu of the game: the first popup holds the full-screen item and, second,
// the resolution popup with its placeholder 301 "800x600".
struct GameMenu {
  HMENU top, system, resolution;
  GameMenu() {
    top = CreateMenu();
    system = CreatePopupMenu();
    resolution = CreatePopupMenu();
    AppendMenuA(resolution, MF_STRING, 301, "800x600");
    AppendMenuA(system, MF_STRING, 300, "full");
    AppendMenuA(system, MF_POPUP, UINT_PTR(resolution), "res");
    // Once attached, the popups belong to top, so destroying top frees all three menus.
    AppendMenuA(top, MF_POPUP, UINT_PTR(system), "sys");
  }
  ~GameMenu() { DestroyMenu(top); }
  std::string Text(UINT id) {
    // Zeroed first, so an id that is not in the menu reads as an empty string.
    char buf[64] = {};
    GetMenuStringA(resolution, id, buf, sizeof buf, MF_BYCOMMAND);
    return buf;
  }
};

class DirectDrawTest : public ScreensTest {};

TEST_F(DirectDrawTest, ResolutionMenuListsTheModesWithTheDesktopChecked) {
  FakeDisplay fake;
  for (const FilterRow& r : kReported)
    if (!r.rejectedByTest) fake.reported.push_back(Desc(r.bits, r.w, r.h, r.hz));
  CDirectDraw dd;
  dd.SetDisplayInfo(&fake);
  dd.Init(window);
  GameMenu menu;
  dd.FillResolutionMenu(menu.top);
  // Five and not six: the placeholder does not stay beside the listed modes, and id 301 now
  // belongs to the first of them.
  ASSERT_EQ(GetMenuItemCount(menu.resolution), 5);
  const char* texts[] = {"800 x 600", "1024 x 768", "1280 x 720", "1280 x 1024", "1920 x 1080"};
  for (UINT i = 0; i < 5; ++i) {
    EXPECT_EQ(menu.Text(301 + i), texts[i]);
    EXPECT_EQ(GetMenuItemID(menu.resolution, int(i)), 301 + i);
    const bool checked = (GetMenuState(menu.resolution, 301 + i, MF_BYCOMMAND) & MF_CHECKED) != 0;
    // Index 1 is 1024x768, the size of the fake desktop.
    EXPECT_EQ(checked, i == 1) << texts[i];
  }
  EXPECT_EQ(GetMenuItemCount(menu.system), 2);  // nothing else touched

  // No modes: the placeholder stays.
  FakeDisplay none;
  CDirectDraw empty;
  empty.SetDisplayInfo(&none);
  empty.Init(window);
  GameMenu other;
  empty.FillResolutionMenu(other.top);
  ASSERT_EQ(GetMenuItemCount(other.resolution), 1);
  EXPECT_EQ(other.Text(301), "800x600");
}

// No fake is set, so the modes come from the platform layer. The desktop is again 1024x768, second
// in the list, hence item 302.
TEST_F(DirectDrawTest, ThePlatformListsTheHeadlessModes) {
  CDirectDraw dd;
  ASSERT_EQ(dd.Init(window), 1);
  EXPECT_EQ(dd.SetMode(1), 1);
  const std::vector<std::pair<int, int>> expected = {{800, 600}, {1024, 768}};
  EXPECT_EQ(ListedSizes(dd), expected);
  EXPECT_EQ(dd.GetModeCount(), 2);
  EXPECT_EQ(dd.GetDesktopModeRecord().dmPelsWidth, 1024u);
  GameMenu menu;
  dd.FillResolutionMenu(menu.top);
  EXPECT_TRUE(GetMenuState(menu.resolution, 302, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(DirectDrawTest, MovieSurfaceIsAZeroedBgrBlockReplacedOnEachCreate) {
  CDirectDraw dd;
  dd.Init(window);
  dd.SetMode(1);
  ASSERT_EQ(dd.CreateMovieSurface(5, 3), 1);
  // A reference taken once: the later creates must show through it, so the surface record stays in
  // place while its block is replaced.
  const auto& s = dd.GetMovieSurface();
  EXPECT_EQ(s.width, 5);
  EXPECT_EQ(s.height, 3);
  // Rows are padded to a multiple of 4 bytes: 15 bytes for 5 pixels become 16, while the 12 bytes
  // for 4 pixels below need no padding.
  EXPECT_EQ(s.pitch, 16);  // (3 * 5 + 3) & ~3
  // Dirties the whole old block, padding included, so that zeros after the next create cannot be
  // left over from this one.
  for (int i = 0; i < 16 * 3; ++i) s.bits[i] = 0xEE;
  ASSERT_EQ(dd.CreateMovieSurface(4, 2), 1);
  EXPECT_EQ(s.pitch, 12);
  for (int i = 0; i < 12 * 2; ++i) ASSERT_EQ(s.bits[i], 0);

  ClearHeadlessBoxLog();
  // A width of zero fails with one message box, and the previous block is gone too, not kept.
  EXPECT_EQ(dd.CreateMovieSurface(0, 10), 0);
  EXPECT_EQ(s.bits, nullptr);
  auto log = HeadlessBoxLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, zel::kCreateSurfaceError);
  dd.Release();
}

TEST_F(DirectDrawTest, AFrameIsCopiedIntoThePictureOnlyWhenItFitsWhole) {
  CDirectDraw dd;
  dd.Init(window);
  dd.SetMode(1);
  ASSERT_EQ(dd.CreateMovieSurface(4, 2), 1);
  const auto& s = dd.GetMovieSurface();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      BYTE* p = s.bits + y * s.pitch + 3 * x;
      p[0] = BYTE(10 + x);  // blue
      p[1] = BYTE(20 + y);  // green
      p[2] = BYTE(30);      // red
    }
  // The same pixel as a 32-bit word with blue lowest: x 0, y 0 gives 0x1E140A.
  auto frame = [](int x, int y) { return uint32_t(10 + x) | uint32_t(20 + y) << 8 | uint32_t(30) << 16; };
  FillPattern(display, 5);
  auto before = Pixels(display);
  // The last position that fits: 796 + 4 is 800 and 598 + 2 is 600.
  dd.CopyMovieFrame(nullptr, display->bits, 4, 2, 796, 598);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      // The copy replaces the three colour bytes and leaves the top byte of the picture's pixel
      // alone.
      const uint32_t old = before[size_t(598 + y) * kW + 796 + x];
      EXPECT_EQ(Px(display, 796 + x, 598 + y), frame(x, y) | (old & 0xFF000000u));
    }

  // One column too far: the picture stays, the window shows the frame, cut.
  before = Pixels(display);
  dd.CopyMovieFrame(nullptr, display->bits, 4, 2, 797, 598);
  EXPECT_TRUE(Pixels(display) == before);
  auto front = Front();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(front[size_t(598 + y) * kW + 797 + x], frame(x, y));
  dd.Release();
}

TEST_F(DirectDrawTest, TheMovieThreadBlitsToTheWindowRaisedByTheMenuBar) {
  zel::vsClear(display, 0);
  zel::PresentRect(0, 0, 0, 0, 800, 600, nullptr);
  CDirectDraw dd;
  dd.Init(window);
  dd.SetMode(1);
  ASSERT_EQ(dd.CreateMovieSurface(4, 2), 1);
  std::memset(dd.GetMovieSurface().bits, 0x40, 12 * 2);
  std::thread movie([&] { dd.BltMovieToDC(nullptr, 4, 2, 100, 120, 1); });
  // The thread uses dd by reference and draws to the window, so it must end before the pixels are
  // read and before dd is released.
  movie.join();
  auto front = Front();
  // The frame was asked for at y 120 but appears at y 100, 20 rows higher. Its two rows end at
  // 101, so row 120 must not show it.
  EXPECT_EQ(front[size_t(100) * kW + 100], 0x00404040u);
  EXPECT_EQ(front[size_t(101) * kW + 103], 0x00404040u);
  EXPECT_NE(front[size_t(120) * kW + 100], 0x00404040u);
  dd.Release();
}

}  // namespace
}  // namespace screenstest
