// The name window and the text cells (where their pictures come from, how
// they are converted and drawn, damaged files) and the game object's services
// around them: the size forwarders, the BMP export, shadow text, variables by
// name and the Mode01 word.
#include <gtest/gtest.h>

#include "app/ArcPack.h"
#include "app/CArc.h"
#include "app/HuffEncode.h"
#include "game/ZelServices.h"
#include "graphics/Buffer.h"
#include "scene/NameWindow.h"
#include "scene/TextCells.h"
#include "scene_fixture.h"
#include "script/ScriptNode.h"

namespace scenetest {
namespace {

// Caption and text joined by a bar, the form in which Boxes() returns a message.
const std::string kCellRead = Cp(u8"メッセージ|セルＢＭＰデータの読み込みに失敗しました。");

// An opaque picture of a single grey. Its size tells which source was loaded, and its value v can
// be found again on the screen.
picenc::Bytes Marker(int w, int h, uint8_t v) {
  picenc::RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, v, v, v, 255);
  return picenc::EncodeAbm32(img);
}

// A 24-bit cell of w x h whose top-left pixel is red and the rest grey.
picenc::Bytes Cell24(int w, int h, bool topDown = false) {
  picenc::RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, 50, 50, 50, 255);
  // The colour arguments run blue, green, red, alpha, so this is red. One marked corner is enough
  // to expose a wrong row order.
  img.Set(0, 0, 0, 0, 255, 255);
  return picenc::EncodeBmp24(img, topDown);
}

// Gives each test a game folder and a picture archive that is absent until Archive() is called.
// Tests pass local windows and cells to the services, so the fixture has to take those pointers
// back afterwards.
class NameWindowTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MakeGameFolder();
    links = DefaultSceneLinks();
    // The lambda captures nothing and cannot see the fixture object, so the archive pointer has to
    // be static.
    links.GetGrpArchive = []() -> CArc* { return s_arc; };
    SetSceneLinks(&links);
    s_arc = nullptr;
  }
  void TearDown() override {
    // The objects registered by a test were locals of its body and are gone by now; the services
    // must not keep pointing at them.
    SetZelNameParts(nullptr, nullptr, nullptr);
    s_arc = nullptr;
    SceneTest::TearDown();
  }
  // Packs the entries into GRP.PKA, opens it and only then hands it to the scene through s_arc, so
  // a failed step leaves the link as it was. A second call within a test replaces the contents.
  void Archive(const std::vector<ArcPackEntry>& entries) {
    std::vector<uint8_t> bytes;
    std::string err;
    ASSERT_TRUE(PackArchive(entries, &bytes, &err)) << err;
    ASSERT_TRUE(files_test::WriteBytes(folder + "/GRP.PKA", bytes));
    ASSERT_EQ(arc.Open("GRP.PKA", 0), 1);
    s_arc = &arc;
  }
  uint32_t Display(int x, int y) { return Rgb(Px(DisplayScreen, x, y)); }

  static CArc* s_arc;
  CArc arc;
  SceneLinks links{};
};
CArc* NameWindowTest::s_arc = nullptr;

// The widths tell the sources apart: 40 comes from the archive, and 30 from the loose file once it
// exists, although the archive still holds its own.
TEST_F(NameWindowTest, TheLooseNameWindowHidesTheArchivedOne) {
  Archive({{"namewnd1.abm", Marker(40, 10, 77)}});
  {
    CNameWnd w;
    w.Init(window, DisplayScreen->bits, 800, -600, 32);
    EXPECT_EQ(w.GetWidth(), 40);
    EXPECT_EQ(w.Draw(10, 10), 1);
    // The picture starts 21 pixels right of the given x. Blending an opaque pixel ends one below
    // its value, so 77 is read as 76; the later 179 and 254 come from 180 and 255 in the same way.
    EXPECT_EQ(Display(10 + 21 + 1, 11) & 0xFF, 76u);  // from the archive
  }
  Picture("namewnd1.abm", Marker(30, 12, 200));
  CNameWnd w;
  w.Init(window, DisplayScreen->bits, 800, -600, 32);
  EXPECT_EQ(w.GetWidth(), 30);
  EXPECT_EQ(w.GetHeight(), 12);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameWindowTest, WithoutTheFileTheBoxIs156By40AndNothingIsDrawn) {
  CNameWnd w;
  w.Init(window, DisplayScreen->bits, 800, -600, 32);
  EXPECT_FALSE(w.HasPicture());
  // Without a picture Draw reports 0, while the size services still answer with a usable box.
  EXPECT_EQ(w.Draw(0, 0), 0);
  SetZelNameParts(&w, nullptr, nullptr);
  EXPECT_EQ(GetNameWndWidth(), 156);
  EXPECT_EQ(GetNameWndHeight(), 40);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameWindowTest, DrawBlendsAtXPlus21ClippedAtTheEdges) {
  Picture("namewnd1.abm", Marker(60, 20, 180));
  CNameWnd w;
  w.Init(window, DisplayScreen->bits, 800, -600, 32);
  // Drawing begins at x = 760 + 21 = 781, so 19 of the 60 columns and 10 of the 20 rows lie on the
  // 800 x 600 screen. Pixel 780 must stay untouched.
  EXPECT_EQ(w.Draw(760, 590), 1);  // reaches past the right and bottom edges
  EXPECT_EQ(Display(781, 590) & 0xFF, 179u);
  EXPECT_EQ(Display(780, 590), 0u);
  // Here the picture begins at x = -39 and y = -10, and the corner of the screen shows its column
  // 39 of row 10.
  EXPECT_EQ(w.Draw(-60, -10), 1);  // and past the left and top
  EXPECT_EQ(Display(0, 0) & 0xFF, 179u);
  // A re-targeted view draws elsewhere.
  w.SetTarget(ComposeScreen->bits, 800, -600, 32);
  w.Draw(100, 100);
  EXPECT_EQ(Rgb(Px(ComposeScreen, 121, 100)) & 0xFF, 179u);
}

// The two kinds of damage end at different stages: data that stops early gives the read message,
// an impossible width gives the message about the surface.
TEST_F(NameWindowTest, DamagedNameWindowIsReportedNotOverRead) {
  picenc::Bytes file = Marker(60, 20, 180);
  file.resize(file.size() / 2);  // the run-length data ends early
  Picture("namewnd1.abm", file);
  CNameWnd w;
  w.Init(window, DisplayScreen->bits, 800, -600, 32);
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{Cp(u8"メッセージ|名前ウインドウデータの読み込みに失敗しました。")});
  picenc::Bytes huge = Marker(2, 2, 1);
  picenc::SetU32(huge, 18, 100000);  // a width no name window has
  Picture("namewnd1.abm", huge);
  CNameWnd v;
  v.Init(window, DisplayScreen->bits, 800, -600, 32);
  const std::string surface = Cp(u8"NameWnd Surface の作成に失敗しました。");
  // The first message is not in this list, so the tests rely on Boxes() returning only what was
  // shown since the previous call.
  EXPECT_EQ(Boxes(), std::vector<std::string>{surface + "|" + surface});
  EXPECT_FALSE(v.HasPicture());
}

// The same bad header values go through the name window and the text cell, which must both refuse
// them with one message each and keep no picture.
TEST_F(NameWindowTest, HeaderSizesOutsideTheBoundMakeNoPicture) {
  const std::string nameSurface = Cp(u8"NameWnd Surface の作成に失敗しました。");
  const std::string cellSurface = Cp(u8"セル Surface の作成に失敗しました。");
  struct Case {
    const char* what;
    size_t offset;  // of the information header's width (18) or height (22)
    // Heights may be negative for top-down pictures, so the bound applies to both signs.
    // 0x80000000 has no positive counterpart in 32 bits; merely negating it would not give a size
    // that can be compared.
    uint32_t value;
  } cases[] = {
      {"no width", 18, 0},
      {"a width past the bound", 18, 4097},
      {"a height past the bound, top-down", 22, uint32_t(-4097)},
      {"the most negative height", 22, 0x80000000u},
  };
  for (const Case& c : cases) {
    picenc::Bytes abm = Marker(2, 2, 1);
    picenc::SetU32(abm, c.offset, c.value);
    Picture("namewnd1.abm", abm);
    CNameWnd w;
    w.Init(window, DisplayScreen->bits, 800, -600, 32);
    EXPECT_FALSE(w.HasPicture()) << c.what;
    picenc::Bytes bmp = Cell24(2, 2);
    picenc::SetU32(bmp, c.offset, c.value);
    // The loose file has the extension .dat although Init is given the .bmp name.
    Picture("msgcell1.dat", bmp);
    CTextCell cell;
    cell.Init(window, DisplayScreen->bits, 800, -600, 32, "msgcell1.bmp");
    EXPECT_EQ(cell.IsLoaded(), 0) << c.what;
    EXPECT_EQ(cell.GetPicture(), nullptr) << c.what;
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{nameSurface + "|" + nameSurface, cellSurface + "|" + cellSurface}))
        << c.what;
  }
}

// Each step adds a source that ranks higher and leaves the lower ones in place, so the width of 5,
// 6 or 7 shows which one was taken.
TEST_F(NameWindowTest, CellSourcesInOrder) {
  // 3. The archive's .dat entry, unpacked.
  Archive({{"namecell1.dat", HuffEncode(Cell24(5, 4))}});
  CTextCell a;
  a.Init(window, DisplayScreen->bits, 800, -600, 32, "namecell1.bmp");
  EXPECT_EQ(a.IsLoaded(), 1);
  EXPECT_EQ(a.GetWidth(), 5);
  // 2. The archive's entry of the name itself comes before it.
  Archive({{"namecell1.dat", HuffEncode(Cell24(5, 4))}, {"namecell1.bmp", Cell24(6, 4)}});
  CTextCell b;
  b.Init(window, DisplayScreen->bits, 800, -600, 32, "namecell1.bmp");
  EXPECT_EQ(b.GetWidth(), 6);
  // 1. A loose .dat file, read as it is, comes first.
  Picture("namecell1.dat", Cell24(7, 4));
  CTextCell c;
  c.Init(window, DisplayScreen->bits, 800, -600, 32, "namecell1.bmp");
  EXPECT_EQ(c.GetWidth(), 7);
  EXPECT_TRUE(Boxes().empty());
  // Nothing: no picture, no message.
  CTextCell d;
  d.Init(window, DisplayScreen->bits, 800, -600, 32, "other.bmp");
  EXPECT_EQ(d.IsLoaded(), 0);
  EXPECT_EQ(d.BltRect(0, 0, nullptr, 255), 0);
  EXPECT_TRUE(Boxes().empty());
}

// All four files must give the same layout in memory, top row first with 32 bits a pixel, whatever
// their depth and stored row order.
TEST_F(NameWindowTest, CellConversionAndRowOrder) {
  picenc::IndexedImage indexed(3, 2);
  // Palette arguments run blue, green, red: 10, 20, 30 is read back as 0x1E140A.
  indexed.SetPalette(1, 10, 20, 30);
  indexed.SetPalette(2, 40, 50, 60);
  indexed.index = {1, 2, 2, 2, 2, 2};  // top-left index 1
  struct Case {
    const char* what;
    picenc::Bytes file;
    uint32_t topLeft, other;
  } cases[] = {
      {"24-bit bottom-up", Cell24(3, 2), 0xFF0000, 0x323232},
      {"24-bit top-down", Cell24(3, 2, true), 0xFF0000, 0x323232},
      {"8-bit through its palette", picenc::EncodeBmp8(indexed), 0x1E140A, 0x3C3228},
      {"8-bit top-down", picenc::EncodeBmp8(indexed, true), 0x1E140A, 0x3C3228},
  };
  for (const Case& c : cases) {
    CBuffer picture;
    // Create returns 0 on success, unlike the Init and Draw calls in these tests.
    ASSERT_EQ(picture.Create(nullptr, 3, 2, 32, CBuffer::CREATE_HEAP, nullptr, 0), 0);
    ASSERT_TRUE(LoadCellBitmap(c.file.data(), c.file.size(), &picture)) << c.what;
    const auto* px = reinterpret_cast<const uint32_t*>(picture.GetBits());
    // The mask drops the top byte, which holds no colour. Index 0 is the top-left pixel and index
    // 5 the bottom-right one of the 3 x 2 picture.
    EXPECT_EQ(px[0] & 0xFFFFFF, c.topLeft) << c.what;
    EXPECT_EQ(px[5] & 0xFFFFFF, c.other) << c.what;
    picture.Destroy();
  }
}

TEST_F(NameWindowTest, DamagedAndUnsupportedCellsAreReported) {
  picenc::Bytes shortFile = Cell24(40, 40);
  // A row of 40 pixels takes 120 bytes, so the file ends within its last row.
  shortFile.resize(shortFile.size() - 100);
  picenc::Bytes bits32 = Cell24(4, 4);
  // Byte 28 of a BMP file holds the bits per pixel. 32 and 4 are refused, as the cells take 24 and
  // 8.
  bits32[28] = 32;
  picenc::Bytes bits4 = Cell24(4, 4);
  bits4[28] = 4;
  for (const picenc::Bytes& file : {shortFile, bits32, bits4}) {
    Picture("msgcell1.dat", file);
    CTextCell cell;
    cell.Init(window, DisplayScreen->bits, 800, -600, 32, "msgcell1.bmp");
    EXPECT_EQ(cell.IsLoaded(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{kCellRead});
  }
}

TEST_F(NameWindowTest, BltRectBlendsThePartUnderTheRectangle) {
  Picture("msgcell1.dat", Cell24(10, 10));
  CTextCell cell;
  cell.Init(window, DisplayScreen->bits, 800, -600, 32, "msgcell1.bmp");
  // The rectangle is in screen coordinates, like the position. It covers x from 100 to 199, but
  // the picture ends at 109, so pixel 110 stays black.
  RECT r = {100, 100, 200, 200};  // beyond the picture: cut to it
  EXPECT_EQ(cell.BltRect(100, 100, &r, 255), 1);
  EXPECT_EQ(Display(100, 100) >> 16, 254u);  // the red marker
  EXPECT_EQ(Display(110, 100), 0u);
  // Such a rectangle draws nothing at all and still returns 1; 0 is the answer of a cell without a
  // picture.
  RECT before = {90, 90, 95, 95};  // starts left of the picture: nothing
  EXPECT_EQ(cell.BltRect(100, 100, &before, 255), 1);
  EXPECT_EQ(Display(92, 92), 0u);
}

// Missing parts give different sizes: the name window falls back to 156 x 40, while the name cell
// takes the size of a loaded name window and otherwise reports 0.
TEST_F(NameWindowTest, SizeForwarders) {
  Picture("namewnd1.abm", Marker(60, 20, 1));
  Picture("namecell1.dat", Cell24(70, 30));
  CNameWnd nameWnd, noNameWnd;
  nameWnd.Init(window, DisplayScreen->bits, 800, -600, 32);
  CTextCell nameCell, noCell;
  nameCell.Init(window, DisplayScreen->bits, 800, -600, 32, "namecell1.bmp");
  struct Case {
    CNameWnd* wnd;
    CTextCell* cell;
    int wndW, wndH, cellW, cellH;
  } cases[] = {
      {nullptr, nullptr, 156, 40, 0, 0},     {&noNameWnd, &noCell, 156, 40, 0, 0},
      {&nameWnd, &noCell, 60, 20, 60, 20},  // the name cell falls back to the name window
      {&nameWnd, &nameCell, 60, 20, 70, 30}, {&noNameWnd, &nameCell, 156, 40, 70, 30},
  };
  for (const Case& c : cases) {
    SetZelNameParts(c.wnd, nullptr, c.cell);
    EXPECT_EQ(GetNameWndWidth(), c.wndW);
    EXPECT_EQ(GetNameWndHeight(), c.wndH);
    EXPECT_EQ(GetNameCellWidth(), c.cellW);
    EXPECT_EQ(GetNameCellHeight(), c.cellH);
  }
  EXPECT_EQ(GetMsgCellWidth(), 0);
  // The message cell is the second argument and the name cell the third; the message cell has no
  // fallback.
  SetZelNameParts(nullptr, &nameCell, nullptr);
  EXPECT_EQ(GetMsgCellWidth(), 70);
}

TEST_F(NameWindowTest, WriteBmpFileNeverOverwrites) {
  const picenc::Bytes first = {'B', 'M', 1, 2, 3}, second = {'B', 'M', 9};
  EXPECT_EQ(WriteBmpFile("ev01.bmp", first.data(), DWORD(first.size())), 1);
  EXPECT_EQ(files_test::ReadBytes(folder + "/save/bmp/ev01.bmp"), first);  // the folders were made
  // An existing file counts as success, so the result 1 does not tell whether these bytes were
  // written; the read below shows that the first contents stay.
  EXPECT_EQ(WriteBmpFile("ev01.bmp", second.data(), DWORD(second.size())), 1);
  EXPECT_EQ(files_test::ReadBytes(folder + "/save/bmp/ev01.bmp"), first);
  // Folders in the name are dropped: the file lands in save/bmp.
  EXPECT_EQ(WriteBmpFile("..\\x.abm", first.data(), DWORD(first.size())), 1);
  EXPECT_EQ(WriteBmpFile("a/b.abm", first.data(), DWORD(first.size())), 1);
  EXPECT_TRUE(files_test::Exists(folder + "/save/bmp/x.abm"));
  EXPECT_TRUE(files_test::Exists(folder + "/save/bmp/b.abm"));
  EXPECT_FALSE(files_test::Exists(folder + "/x.abm"));
  EXPECT_TRUE(Boxes().empty());
  // Nothing written is a failure, and leaves no file behind.
  EXPECT_EQ(WriteBmpFile("empty.bmp", first.data(), 0), 0);
  EXPECT_FALSE(files_test::Exists(folder + "/save/bmp/empty.bmp"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{Cp(u8"ZEL|出力ＢＭＰファイルの書き込みに失敗しました。")});
}

// Draws one character on each layer and looks at two pixels, one where the text must cover its
// shadow and one that only the shadow can reach. Layer 9 is outside the range and goes to the
// display screen.
TEST_F(NameWindowTest, ShadowTextShadowFirst) {
  // Colours have red in the lowest byte, so the text is blue and the shadow value 0x0000FF is red.
  TextColor = RGB(0, 0, 255);
  struct Case {
    uint32_t shadow;
    int layer;
    VirtualScreen* screen;
  } cases[] = {
      {0x020000FF, 0, SettledScreen}, {0x020000FF, 1, ComposeScreen}, {0x020000FF, 2, SceneScreen},
      {0x020000FF, 3, DisplayScreen}, {0x020000FF, 9, DisplayScreen}, {0x000000FF, 3, DisplayScreen},
  };
  for (const Case& c : cases) {
    // All four screens are cleared, because colour left from the previous row could pass for this
    // one.
    for (VirtualScreen* s : {SettledScreen, ComposeScreen, SceneScreen, DisplayScreen}) vsClear(s, 0);
    ShadowWord = c.shadow;
    DrawShadowText(Cp(u8"あ").c_str(), 100, 100, c.layer);
    // The top byte of the word is the shadow's distance in pixels: 0x020000FF moves it by 2, and 0
    // means no shadow.
    const int off = int(c.shadow >> 24);
    // The text lies over its shadow; the shadow shows below and right of it.
    EXPECT_EQ(Rgb(Px(c.screen, 101, 101)) & 0xFF, 254u) << c.layer;
    if (off) {
      // A 24-pixel character at 100 ends at 123 and its shadow, moved by 2, at 125, so red at 125
      // can only be the shadow.
      EXPECT_EQ(Rgb(Px(c.screen, 100 + 24 + 1, 100 + 24 + 1)) >> 16, 0xFEu) << c.layer;
    } else {
      EXPECT_EQ(Rgb(Px(c.screen, 100 + 24 + 1, 100 + 24 + 1)), 0u) << "no shadow beside the text";
    }
  }
}

// Names are matched without regard to case. A string comes back as the result, an integer through
// out with a null result, and a float gives neither: null and 0.
TEST_F(NameWindowTest, FindScriptVarAndMode01) {
  int32_t seven = 7;
  float half = 0.5f;
  AppendNode(&ScriptVarList, "Name", NODE_STRING, "abc", nullptr);
  AppendNode(&ScriptVarList, "Count", NODE_INT, &seven, nullptr);
  AppendNode(&ScriptVarList, "Ratio", NODE_FLOAT, &half, nullptr);
  AppendNode(&GlobalVarList, "end01", NODE_INT, &seven, nullptr);
  int32_t out = -1;
  EXPECT_STREQ(FindScriptVar("name", 0, &out), "abc");
  EXPECT_EQ(FindScriptVar("COUNT", 0, &out), nullptr);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(FindScriptVar("ratio", 0, &out), nullptr);
  // A lookup that finds no integer sets out to 0, so the 7 of the previous call does not linger.
  EXPECT_EQ(out, 0);
  EXPECT_EQ(FindScriptVar("missing", 0, &out), nullptr);
  EXPECT_EQ(out, 0);
  // The second argument picks the list, 1 for the global variables and 0 for the script's; end01
  // exists only in the global one.
  EXPECT_EQ(FindScriptVar("END01", 1, &out), nullptr);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(FindScriptVar("end01", 0, &out), nullptr);
  EXPECT_EQ(out, 0);
  SetMode01Var(1);
  CScriptNode* mode = FindNode("Mode01", &GlobalVarList);
  // Asserted because the next lines read through the pointer.
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->m_cType, NODE_INT);
  EXPECT_EQ(NodeInt(mode), 1);
  EXPECT_EQ(IsReadMarkSaveOff(), 0);
}

}  // namespace
}  // namespace scenetest
