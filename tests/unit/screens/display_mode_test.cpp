// The platform's virtual display modes and the library's mode switch.
#include <gtest/gtest.h>

#include <utility>

#include "platform/display.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

// Checks the mode handling in three layers. Platform calls query, enumerate and change a virtual
// desktop that starts at 1024 x 768, a separate function builds a fallback mode list from a given
// monitor mode, and the library's switch sits on top of the same desktop. The tests read results
// back through GetDesktopMode and GetSystemMetrics, so a refused change must show up as an
// unchanged desktop as well as an error code.
class DisplayTest : public HeadlessTest {};

// The field mask decides which values count. Mode(DM_BITSPERPEL, 0, 0, 16) changes the depth
// alone, and its zero width and height are ignored.
DEVMODEA Mode(DWORD fields, int w, int h, int bits = 0, int hz = 0) {
  DEVMODEA m{};
  m.dmSize = sizeof m;
  m.dmFields = fields;
  m.dmPelsWidth = DWORD(w);
  m.dmPelsHeight = DWORD(h);
  m.dmBitsPerPel = DWORD(bits);
  m.dmDisplayFrequency = DWORD(hz);
  return m;
}

TEST_F(DisplayTest, TheHeadlessScreenIs1024By768At32Bits) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, VREFRESH), 60);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  // A null DC has no capabilities, unlike the screen DC that GetDC(nullptr) returns.
  EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
  ReleaseDC(nullptr, screen);

  OSVERSIONINFOA v{};
  EXPECT_FALSE(GetVersionExA(&v));  // the size field must be set
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionExA(&v));
  EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
}

// The context pointer must be a vector of descriptions. Each one is copied into it, and
// DDENUMRET_OK asks for the next.
HRESULT Collect(DDSURFACEDESC* d, void* ctx) {
  static_cast<std::vector<DDSURFACEDESC>*>(ctx)->push_back(*d);
  return DDENUMRET_OK;
}

// Cancels once the second mode is stored. The enumeration still answers DD_OK, so stopping early
// is not an error.
HRESULT StopAtTwo(DDSURFACEDESC* d, void* ctx) {
  auto* v = static_cast<std::vector<DDSURFACEDESC>*>(ctx);
  v->push_back(*d);
  return v->size() == 2 ? DDENUMRET_CANCEL : DDENUMRET_OK;
}

TEST_F(DisplayTest, ModesAreEnumeratedPerRefreshRateOrOncePerSizeAndDepth) {
  std::vector<DDSURFACEDESC> all, sizes, two;
  EXPECT_EQ(EnumDisplayModes(DDEDM_REFRESHRATES, &all, Collect), DD_OK);
  EXPECT_EQ(EnumDisplayModes(0, &sizes, Collect), DD_OK);
  EXPECT_EQ(EnumDisplayModes(0, &two, StopAtTwo), DD_OK);
  EXPECT_EQ(EnumDisplayModes(0, nullptr, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(all.size(), 12u);  // 3 sizes x 2 depths x 2 rates
  // Without the flag the two rates fold into one entry, 3 sizes x 2 depths, and the rate is
  // reported as 0.
  EXPECT_EQ(sizes.size(), 6u);
  EXPECT_EQ(two.size(), 2u);
  for (const auto& d : sizes) EXPECT_EQ(d.dwRefreshRate, 0u);
  bool has800 = false, has1024at32 = false;
  for (const auto& d : all) {
    has800 |= d.dwWidth == 800 && d.dwHeight == 600;
    has1024at32 |= d.dwWidth == 1024 && d.dwHeight == 768 && d.ddpfPixelFormat.dwRGBBitCount == 32;
    // The pitch is in bytes: an 800-wide mode at 16 bits gives 800 * 16 / 8 = 1600.
    EXPECT_EQ(d.lPitch, LONG(d.dwWidth * d.ddpfPixelFormat.dwRGBBitCount / 8));
  }
  EXPECT_TRUE(has800);
  EXPECT_TRUE(has1024at32);
}

TEST_F(DisplayTest, AModeChangeMovesOnlyTheVirtualDesktop) {
  struct Case {
    DEVMODEA mode;
    DWORD flags;
    LONG answer;
    int width, height, bits;  // the desktop afterwards
  };
  // The order matters, since each row starts from the desktop the row before it left. CDS_TEST
  // only validates, so the third row is the first to move to 800 x 600. The fourth then keeps that
  // size and drops to 16 bits, which the refused 24-bit request leaves in place.
  const Case cases[] = {
      {Mode(DM_PELSWIDTH | DM_PELSHEIGHT, 800, 600), CDS_TEST, DISP_CHANGE_SUCCESSFUL, 1024, 768, 32},
      {Mode(DM_PELSWIDTH | DM_PELSHEIGHT, 700, 500), CDS_TEST, DISP_CHANGE_BADMODE, 1024, 768, 32},
      {Mode(DM_PELSWIDTH | DM_PELSHEIGHT, 800, 600), CDS_FULLSCREEN, DISP_CHANGE_SUCCESSFUL, 800, 600, 32},
      {Mode(DM_BITSPERPEL, 0, 0, 16), 0, DISP_CHANGE_SUCCESSFUL, 800, 600, 16},
      {Mode(DM_BITSPERPEL, 0, 0, 24), 0, DISP_CHANGE_BADMODE, 800, 600, 16},
      {Mode(DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL, 1024, 768, 32), 0, DISP_CHANGE_SUCCESSFUL, 1024,
       768, 32},
      {Mode(DM_PELSWIDTH | DM_PELSHEIGHT, 640, 480), 0x100, DISP_CHANGE_BADFLAGS, 1024, 768, 32},
  };
  for (const Case& c : cases) {
    // The call takes a non-const pointer, so it gets a copy of the table's entry.
    DEVMODEA m = c.mode;
    EXPECT_EQ(ChangeDisplaySettingsA(&m, c.flags), c.answer);
    DisplayMode d = GetDesktopMode();
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.bitsPerPixel, c.bits);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
  }
  DEVMODEA small = Mode(DM_PELSWIDTH | DM_PELSHEIGHT, 800, 600);
  // A structure size too small for the fields is refused, although 800 x 600 itself was accepted
  // above.
  small.dmSize = 40;
  EXPECT_EQ(ChangeDisplaySettingsA(&small, 0), DISP_CHANGE_BADPARAM);

  // The real monitor never changes; a null mode brings the desktop back to it.
  DEVMODEA m = Mode(DM_PELSWIDTH | DM_PELSHEIGHT, 640, 480);
  EXPECT_EQ(ChangeDisplaySettingsA(&m, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetMonitorMode().width, 1024);
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetDesktopMode().width, 1024);
  EXPECT_EQ(GetDesktopMode().height, 768);
}

TEST(DisplayFallbackTest, CommonSizesUpToTheMonitorAndItsOwn) {
  auto modes = FallbackDisplayModes(DisplayMode{1366, 768, 32, 59});
  std::vector<std::pair<int, int>> sizes;
  for (const DisplayMode& m : modes) {
    EXPECT_EQ(m.refreshRate, 59);
    // Each size is listed at two depths; keeping one depth leaves each size once, in list order.
    if (m.bitsPerPixel == 32) sizes.emplace_back(m.width, m.height);
  }
  const std::vector<std::pair<int, int>> expected = {{640, 480},  {800, 600},  {1024, 768},
                                                     {1280, 720}, {1360, 768}, {1366, 768}};
  EXPECT_EQ(sizes, expected);
  EXPECT_EQ(modes.size(), 2 * expected.size());

  auto odd = FallbackDisplayModes(DisplayMode{1000, 700, 32, 0});  // not a common size
  ASSERT_FALSE(odd.empty());
  // The monitor's own size goes last even when it is not a common one, and an unknown rate of 0
  // becomes 60.
  EXPECT_EQ(odd.back().width, 1000);
  EXPECT_EQ(odd.back().refreshRate, 60);
  EXPECT_TRUE(FallbackDisplayModes(DisplayMode{0, 0, 32, 60}).empty());
}

// The library's switch: the desktop mode is recorded by the first switch only,
// and (0, 0) applies the recorded one again. Process-wide, so one test.
TEST_F(DisplayTest, LibrarySwitchRecordsTheDesktopOnceAndRestoresIt) {
  // Zero means nothing is recorded yet, so no earlier code in the process may have switched modes.
  EXPECT_EQ(zel::vsGetDesktopWidth(), 0);
  EXPECT_EQ(zel::vsChangeDisplayMode(800, 600), 0);
  EXPECT_EQ(zel::vsGetDesktopWidth(), 1024);
  EXPECT_EQ(zel::vsGetDesktopHeight(), 768);
  const DEVMODEA& r = zel::vsGetRecordedDisplayMode();
  EXPECT_EQ(r.dmSize, 156);
  EXPECT_EQ(r.dmBitsPerPel, 32u);
  EXPECT_EQ(r.dmDisplayFrequency, 60u);
  EXPECT_EQ(r.dmFields, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);

  // A second switch does not record the (now 800 x 600) desktop again.
  EXPECT_EQ(zel::vsChangeDisplayMode(1024, 768), 0);
  EXPECT_EQ(zel::vsChangeDisplayMode(800, 600), 0);
  EXPECT_EQ(zel::vsGetDesktopWidth(), 1024);
  EXPECT_EQ(zel::vsChangeDisplayMode(700, 500), -1);  // not a mode of this screen
  // A refused switch leaves the last good mode standing.
  EXPECT_EQ(GetDesktopMode().width, 800);

  // The restore brings back depth and rate along with the size.
  EXPECT_EQ(zel::vsChangeDisplayMode(0, 0), 0);
  DisplayMode d = GetDesktopMode();
  EXPECT_EQ(d.width, 1024);
  EXPECT_EQ(d.height, 768);
  EXPECT_EQ(d.bitsPerPixel, 32);
  EXPECT_EQ(d.refreshRate, 60);
}

}  // namespace
}  // namespace screenstest
