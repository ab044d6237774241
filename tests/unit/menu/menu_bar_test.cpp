// The menu bar's build: the layout the commands rely on, the check marks for a
// table of settings (both ways), the font faces and their filter, the
// resolution items.
#include <cstring>

#include "graphics/DirectDraw.h"
#include "menu/menu_fixture.h"
#include "platform/text.h"

namespace {

using namespace ::plat;
using menutest::MenuTest;
using menutest::U8;

// The flags decide how item is read, as a position or as a command id. The menu holds CP932 text,
// so it is converted to UTF-8 before it is compared with the u8 literals. The zeroed buffer makes
// a separator come out as an empty string.
std::string ItemText(HMENU menu, UINT item, UINT flags) {
  char text[256] = {};
  GetMenuStringA(menu, item, text, sizeof text, flags);
  return Cp932ToUtf8(text);
}

class MenuBarTest : public MenuTest {
 protected:
  // Builds the menu bar again from the settings as they are now.
  void Rebuild(int screenWidth = 1024) {
    // The old bar is destroyed while its handle is still known. Clearing MenuBarShown as well
    // means that a 1 seen afterwards was set by this build and is not left over from Start().
    DestroyMenu(zel::MainMenu);
    zel::MainMenu = nullptr;
    zel::MenuBarShown = 0;
    zel::ScreenWidth = screenWidth;
    zel::BuildMenuBar(Window(), zel::MenuInstance);
  }
};

// Popups carry no command id and are reached by position, so an entry inserted or moved in the bar
// shifts the indexes used here and in the tests below: 1 for the resolutions, 9 for the settings,
// 10 for the help.
TEST_F(MenuBarTest, LayoutOfTheSystemPopup) {
  ASSERT_EQ(Start(), 1);
  HMENU system = GetSubMenu(zel::MainMenu, zel::kSystemPopup);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(GetMenuItemCount(zel::MainMenu), 1);
  EXPECT_EQ(ItemText(zel::MainMenu, 0, MF_BYPOSITION), U8(u8"システム"));
  struct Entry {
    UINT id;  // 0 for a popup or a separator
    const char8_t* text;
  };
  const Entry entries[] = {
      {300, u8"フルスクリーン"},
      {0, u8"解像度"},
      {0, u8""},
      {106, u8"選択肢までスキップ"},
      {107, u8"エフェクトなし"},
      {32990, u8"テキスト自動送り"},
      {32988, u8"バックログ"},
      {115, u8"カーソル移動"},
      {0, u8""},
      {0, u8"設定"},
      {0, u8"ヘルプ"},
      {0, u8""},
      {113, u8"タイトルに戻る"},
      {114, u8"ゲームの終了"},
  };
  // Checked with ASSERT, because the loop below pairs table row i with menu position i.
  ASSERT_EQ(GetMenuItemCount(system), int(std::size(entries)));
  for (int i = 0; i < int(std::size(entries)); ++i) {
    EXPECT_EQ(ItemText(system, UINT(i), MF_BYPOSITION), U8(entries[i].text)) << i;
    // GetMenuItemID gives -1 for a popup, so rows with id 0 are compared by their text alone.
    if (entries[i].id) {
      EXPECT_EQ(GetMenuItemID(system, i), entries[i].id) << i;
    }
  }
  HMENU settings = GetSubMenu(system, zel::kSettingsPopup);
  EXPECT_EQ(ItemText(settings, 0, MF_BYPOSITION), U8(u8"サウンド ..."));
  EXPECT_EQ(ItemText(GetSubMenu(settings, 1), 4, MF_BYPOSITION), U8(u8"ページ単位"));
  EXPECT_TRUE(Greyed(zel::kItemTextPage));
  HMENU fonts = GetSubMenu(settings, zel::kFontPopup);
  EXPECT_EQ(ItemText(fonts, 0, MF_BYPOSITION), U8(u8"アンチエイリアスあり"));
  EXPECT_EQ(ItemText(GetSubMenu(settings, 3), 1, MF_BYPOSITION), U8(u8"未読"));
  EXPECT_EQ(ItemText(GetSubMenu(system, 10), 0, MF_BYPOSITION), U8(u8"バージョン情報 ..."));
  // Menu 101's item is not in the bar.
  EXPECT_EQ(GetMenuState(zel::MainMenu, zel::kItemFilter, MF_BYCOMMAND), UINT(-1));
}

TEST_F(MenuBarTest, ResolutionItemsFromTheModeList) {
  ASSERT_EQ(Start(), 1);
  zel::CDirectDraw* modes = zel::GetDirectDraw();
  ASSERT_NE(modes, nullptr);
  ASSERT_GT(modes->GetModeCount(), 0);
  HMENU sizes = GetSubMenu(GetSubMenu(zel::MainMenu, 0), 1);
  ASSERT_EQ(GetMenuItemCount(sizes), modes->GetModeCount());
  for (int i = 0; i < modes->GetModeCount(); ++i) {
    int w = 0, h = 0;
    modes->GetModeSize(i, &w, &h);
    // The position in the mode list, the position in the popup and the offset from
    // kItemFirstResolution are the same number. The label is built from the mode's size, such as
    // "1024 x 768".
    EXPECT_EQ(ItemText(sizes, UINT(i), MF_BYPOSITION), std::to_string(w) + " x " + std::to_string(h));
    EXPECT_EQ(GetMenuItemID(sizes, i), zel::kItemFirstResolution + UINT(i));
    // The desktop (1024 x 768) carries the mark.
    EXPECT_EQ(Checked(zel::kItemFirstResolution + UINT(i)), w == 1024 && h == 768) << w << "x" << h;
    // This start is windowed; in full screen the sizes would be greyed.
    EXPECT_FALSE(Greyed(zel::kItemFirstResolution + UINT(i)));
  }
}

// Each row: settings in, the marks out (1 checked, 0 not).
TEST_F(MenuBarTest, CheckMarksMirrorTheSettings) {
  ASSERT_EQ(Start(), 1);
  struct Row {
    int screenWidth, windowMode, noEffects, autoAdvance, textSpeed, antiAlias, skipReadOnly, cursorMove;
    // 300, 107, 32990, the speed item checked (-1 none), 32992, 32986, 32987, 115; attached
    int full, noFx, autoAdv, speed, aa, read, unread, cursor, attached;
  };
  // Columns before the empty comment are settings, those after it the expected marks. In the last
  // row the value 2 checks neither 107, 32990 nor 32992, which need exactly 1, while SkipReadOnly
  // 2 falls to the unread item and CursorMove 2 still counts as on.
  const Row rows[] = {
      {1024, 1, 0, 0, 1, 0, 0, 1, /**/ 0, 0, 0, 1, 0, 0, 1, 1, 1},
      {1024, 0, 1, 1, 0, 1, 1, 0, /**/ 1, 1, 1, 0, 1, 1, 0, 0, 0},
      {800, 1, 0, 0, 2, 0, 1, 1, /**/ 1, 0, 0, 2, 0, 1, 0, 1, 0},  // an 800-wide desktop: full screen
      {1024, 1, 0, 1, 3, 1, 0, 0, /**/ 0, 0, 1, 3, 1, 0, 1, 0, 1},
      {1024, 1, 1, 0, 4, 0, 1, 1, /**/ 0, 1, 0, 4, 0, 1, 0, 1, 1},
      {1024, 1, 2, 2, 9, 2, 2, 2, /**/ 0, 0, 0, -1, 0, 0, 1, 1, 1},  // words no load leaves: no foreign mark
  };
  for (const Row& r : rows) {
    // A reference to the global settings: the build reads these values, and the checks below see
    // what it writes back.
    zel::SystemSettingsWords& s = zel::SystemSettings;
    s.WindowMode = r.windowMode;
    s.NoEffects = r.noEffects;
    s.AutoAdvance = r.autoAdvance;
    s.TextSpeed = r.textSpeed;
    s.AntiAlias = r.antiAlias;
    s.SkipReadOnly = r.skipReadOnly;
    s.CursorMove = r.cursorMove;
    Rebuild(r.screenWidth);
    SCOPED_TRACE(testing::Message() << "row speed " << r.textSpeed << " width " << r.screenWidth);
    EXPECT_EQ(Checked(300), r.full == 1);
    // The build may change the mode itself: the 800-wide row goes in with WindowMode 1 and must
    // come out with 0.
    EXPECT_EQ(s.WindowMode, r.full ? 0 : 1);
    EXPECT_EQ(Checked(107), r.noFx == 1);
    // Also guards the speed mark: TextSpeed 9 added to 32981 without a range check would land on
    // 32990, which the last row expects unchecked.
    EXPECT_EQ(Checked(32990), r.autoAdv == 1);
    // With speed -1 no i matches, so the five speed items must be unchecked.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Checked(32981 + UINT(i)), i == r.speed) << i;
    EXPECT_EQ(Checked(32992), r.aa == 1);
    EXPECT_EQ(Checked(32986), r.read == 1);
    EXPECT_EQ(Checked(32987), r.unread == 1);
    EXPECT_EQ(Checked(115), r.cursor == 1);
    EXPECT_EQ(GetMenu(Window()) == zel::MainMenu, r.attached == 1);
    EXPECT_EQ(zel::MenuBarShown, r.attached);
    // Ids of other commands never carry a speed's mark.
    for (UINT id : {32988u, 32989u, 32991u, 106u}) EXPECT_FALSE(Checked(id)) << id;
  }
}

TEST_F(MenuBarTest, FontFacesOfTheSystemWithTheSettingChecked) {
  ASSERT_EQ(Start(), 1);
  ASSERT_GT(zel::FontFaceCount, 0);
  HMENU fonts = GetSubMenu(GetSubMenu(GetSubMenu(zel::MainMenu, 0), 9), 2);
  // Two entries stand before the faces, hence the offset of 2 in positions here and below.
  ASSERT_EQ(GetMenuItemCount(fonts), 2 + zel::FontFaceCount);
  int checked = 0;
  for (int i = 0; i < zel::FontFaceCount; ++i) {
    UINT id = zel::kItemFirstFontFace + UINT(i);
    EXPECT_EQ(GetMenuItemID(fonts, 2 + i), id);
    char text[64] = {};
    GetMenuStringA(fonts, id, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, zel::GetFontFace(i));
    // The name and its terminator must fit the FontFace setting.
    EXPECT_LT(std::strlen(text), zel::FONT_FACE_BYTES);
    bool same = std::strcmp(text, zel::SystemSettings.FontFace) == 0;
    EXPECT_EQ(Checked(id), same) << i;
    // Counting the matches also catches a face listed twice, which would give 2.
    checked += same;
  }
  EXPECT_EQ(checked, 1) << "the default face is one of the system's";

  // A face the system lacks checks none.
  std::strcpy(zel::SystemSettings.FontFace, "NoSuchFace");
  // Writing the setting directly moves no mark; the build compares the names again.
  Rebuild();
  for (int i = 0; i < zel::FontFaceCount; ++i) EXPECT_FALSE(Checked(zel::kItemFirstFontFace + UINT(i)));
}

// A catalogue of 1030 kept faces among others the filter drops.
int FakeCatalogue(HDC, const LOGFONTA* filter, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
  // The request must name the character set but leave face name and pitch open, so that the
  // enumeration offers each face and the callback does the filtering.
  EXPECT_EQ(filter->lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(filter->lfFaceName[0], 0);
  EXPECT_EQ(filter->lfPitchAndFamily, 0);
  TEXTMETRICA tm{};
  auto face = [&](const char* name, BYTE charset, BYTE pitch, DWORD type) {
    LOGFONTA lf{};
    // Copies at most LF_FACESIZE (32) bytes. Shorter names end in the zeroed rest of the field; a
    // name of 32 bytes fills it and has no terminator.
    std::memcpy(lf.lfFaceName, name, std::min<size_t>(std::strlen(name), LF_FACESIZE));
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitch;
    // The callback must return 1 for dropped faces and past the cap too, since 0 would stop a real
    // enumeration.
    EXPECT_EQ(proc(&lf, &tm, type, lParam), 1);
  };
  // Each of these five faces fails for one reason: variable pitch, the @ prefix, not TrueType,
  // another character set, no terminator.
  face("Proportional", SHIFTJIS_CHARSET, VARIABLE_PITCH | 0x20, TRUETYPE_FONTTYPE);
  face("@Vertical", SHIFTJIS_CHARSET, FIXED_PITCH | 0x30, TRUETYPE_FONTTYPE);
  face("Raster", SHIFTJIS_CHARSET, FIXED_PITCH, 0);
  face("Western", ANSI_CHARSET, FIXED_PITCH, TRUETYPE_FONTTYPE);
  face("ThirtyTwoBytesLongWithoutAnEnd!!", SHIFTJIS_CHARSET, FIXED_PITCH, TRUETYPE_FONTTYPE);
  // Seven more than the cap of 1023. The extra bits beside FIXED_PITCH mean the filter has to look
  // at the pitch bits, not compare the whole byte.
  for (int i = 0; i < 1030; ++i)
    face(("Face" + std::to_string(i)).c_str(), SHIFTJIS_CHARSET, FIXED_PITCH | 0x30, TRUETYPE_FONTTYPE);
  return 1;
}

TEST_F(MenuBarTest, FaceFilterAndTheCapOf1023) {
  // Set before Start(), so the first build and the rebuild both use the fake catalogue.
  zel::SetFontEnumerator(FakeCatalogue);
  ASSERT_EQ(Start(), 1);
  std::strcpy(zel::SystemSettings.FontFace, "Face7");
  Rebuild();
  // The second build has to start its list afresh, with Face0 at index 0 again. Face1023 to
  // Face1029 are left out.
  ASSERT_EQ(zel::FontFaceCount, 1023);
  EXPECT_STREQ(zel::GetFontFace(0), "Face0");
  EXPECT_STREQ(zel::GetFontFace(1022), "Face1022");
  // Valid indexes run from 0 to 1022; one outside them gives an empty string.
  EXPECT_STREQ(zel::GetFontFace(1023), "");
  EXPECT_STREQ(zel::GetFontFace(-1), "");
  HMENU fonts = GetSubMenu(GetSubMenu(GetSubMenu(zel::MainMenu, 0), 9), 2);
  EXPECT_EQ(GetMenuItemCount(fonts), 2 + 1023);
  // The five dropped faces take up no index, so Face7 has offset 7 although it was offered
  // thirteenth.
  EXPECT_TRUE(Checked(zel::kItemFirstFontFace + 7));
  EXPECT_FALSE(Checked(zel::kItemFirstFontFace + 8));
}

}  // namespace
