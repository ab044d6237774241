// Menus (resource 102, the model's operations, choosing items), the input
// state, the single-instance lock and the resources.
#include <cstring>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/instance.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/headless.h"

namespace {

using namespace plat;

HMENU LoadBar() { return LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102)); }

// The menu at a path of positions.
HMENU At(HMENU m, std::initializer_list<int> path) {
  // Goes down one popup for each position: {0, 9, 1} opens popup 0 of the bar, then its item 9,
  // then item 1 of that. An empty path returns m itself.
  for (int p : path) m = GetSubMenu(m, p);
  return m;
}

// Menu strings come back as CP932; they are converted to UTF-8 so that they compare with the u8
// literals in the tables.
std::string Text(HMENU m, int pos) {
  char buf[256];
  GetMenuStringA(m, UINT(pos), buf, sizeof buf, MF_BYPOSITION);
  return Cp932ToUtf8(buf);
}

using MenuTest = HeadlessTest;

TEST_F(MenuTest, Resource102HasTheMenuBarLayout) {
  HMENU bar = LoadBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(Text(bar, 0), U8(u8"システム"));
  // One expected item: the path to the popup that holds it, its position there and what the
  // queries by position should return.
  struct Entry {
    std::initializer_list<int> parent;
    int pos;
    const char8_t* text;  // null: separator
    UINT id;              // 0: popup or separator
    UINT state;           // MF_CHECKED / MF_GRAYED
  };
  const Entry entries[] = {
      {{0}, 0, u8"フルスクリーン", 300, MF_CHECKED},
      {{0}, 1, u8"解像度", 0, 0},
      {{0, 1}, 0, u8"800x600", 301, 0},
      {{0}, 2, nullptr, 0, 0},
      {{0}, 3, u8"選択肢までスキップ", 106, 0},
      {{0}, 4, u8"エフェクトなし", 107, 0},
      {{0}, 5, u8"テキスト自動送り", 32990, 0},
      {{0}, 6, u8"バックログ", 32988, 0},
      {{0}, 7, u8"カーソル移動", 115, 0},
      {{0}, 8, nullptr, 0, 0},
      {{0}, 9, u8"設定", 0, 0},
      {{0, 9}, 0, u8"サウンド ...", 108, 0},
      {{0, 9}, 1, u8"テキスト", 0, 0},
      {{0, 9, 1}, 0, u8"遅い", 32981, 0},
      {{0, 9, 1}, 1, u8"普通", 32982, MF_CHECKED},
      {{0, 9, 1}, 2, u8"速い", 32983, 0},
      {{0, 9, 1}, 3, u8"瞬間", 32984, 0},
      {{0, 9, 1}, 4, u8"ページ単位", 32985, MF_GRAYED},
      {{0, 9, 1}, 5, nullptr, 0, 0},
      {{0, 9, 1}, 6, u8"自動送り速度...", 32991, 0},
      {{0, 9}, 2, u8"フォント", 0, 0},
      {{0, 9, 2}, 0, u8"アンチエイリアスあり", 32992, 0},
      {{0, 9, 2}, 1, nullptr, 0, 0},
      {{0, 9}, 3, u8"スキップ", 0, 0},
      {{0, 9, 3}, 0, u8"既読", 32986, 0},
      {{0, 9, 3}, 1, u8"未読", 32987, 0},
      {{0}, 10, u8"ヘルプ", 0, 0},
      {{0, 10}, 0, u8"バージョン情報 ...", 112, 0},
      {{0}, 11, nullptr, 0, 0},
      {{0}, 12, u8"タイトルに戻る", 113, 0},
      {{0}, 13, u8"ゲームの終了", 114, 0},
  };
  for (const Entry& e : entries) {
    HMENU m = At(bar, e.parent);
    ASSERT_NE(m, nullptr);
    UINT flags = GetMenuState(m, UINT(e.pos), MF_BYPOSITION);
    // A separator has no text or command to compare, so its flag is enough.
    if (!e.text) {
      EXPECT_TRUE(flags & MF_SEPARATOR) << e.pos;
      continue;
    }
    EXPECT_EQ(Text(m, e.pos), U8(e.text));
    // Items with a command are checked for id and state; those without one must be popups.
    if (e.id) {
      EXPECT_EQ(GetMenuItemID(m, e.pos), e.id);
      // The other state bits are masked off, so the table lists just the checked and greyed ones.
      EXPECT_EQ(flags & (MF_CHECKED | MF_GRAYED), e.state) << e.id;
    } else {
      EXPECT_TRUE(flags & MF_POPUP) << U8(e.text);
    }
  }
  // The counts catch surplus items that the table would not notice: positions 0 to 13 make 14, and
  // 0 to 3 make 4.
  EXPECT_EQ(GetMenuItemCount(At(bar, {0})), 14);
  EXPECT_EQ(GetMenuItemCount(At(bar, {0, 9})), 4);
  EXPECT_EQ(GetMenuState(bar, 117, MF_BYCOMMAND), UINT(-1));  // only menu 101 has it
  HMENU m101 = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
  // The same path in menu 101 has one more item, at position 4.
  EXPECT_EQ(GetMenuItemID(At(m101, {0, 9}), 4), 117u);
  EXPECT_EQ(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103)), nullptr);
}

TEST_F(MenuTest, CommandsSearchThePopups) {
  HMENU bar = LoadBar();
  // The call returns the state from before it. The resource has 32982 checked and 32981 unchecked,
  // so the two results differ although both calls succeed.
  EXPECT_EQ(CheckMenuItem(bar, 32982, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 32981, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(bar, 32981, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // An unknown command gives all ones, which cannot be confused with MF_UNCHECKED, as that is 0.
  EXPECT_EQ(CheckMenuItem(bar, 4242, MF_BYCOMMAND), DWORD(-1));
  EXPECT_EQ(EnableMenuItem(bar, 113, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  // Returns the greyed state set by the line above, again the previous one.
  EXPECT_EQ(EnableMenuItem(bar, 113, MF_BYCOMMAND | MF_ENABLED), BOOL(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND), -1);

  // The resolution list: the placeholder goes, the modes are appended.
  HMENU res = At(bar, {0, 1});
  // Given the bar and a command, the deletion reaches down into the resolution popup, whose count
  // then falls to 0.
  EXPECT_TRUE(DeleteMenu(bar, 301, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(res), 0);
  // Appending goes to the end and the ids may be used again: 301 lands at position 0 and 302 at
  // position 1.
  EXPECT_TRUE(AppendMenuA(res, MF_STRING, 301, "800 x 600"));
  EXPECT_TRUE(AppendMenuA(res, MF_STRING | MF_CHECKED, 302, "1024 x 768"));
  EXPECT_EQ(GetMenuItemID(res, 1), 302u);
  EXPECT_EQ(GetMenuState(bar, 302, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_FALSE(DeleteMenu(bar, 4242, MF_BYCOMMAND));

  // Deleting a popup item destroys its popup; stale handles are refused.
  HMENU help = At(bar, {0, 10});
  // By position the handle must be the popup that holds the item itself, so the path {0} is
  // resolved first.
  EXPECT_TRUE(DeleteMenu(At(bar, {0}), 10, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(help));
  EXPECT_EQ(GetMenuItemCount(help), -1);
  // Destroying the bar takes its nested popups along, which is why res is stale on the next line.
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(res));
  EXPECT_FALSE(DestroyMenu(bar));
}

LRESULT Quiet(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// Creates the window that receives the menu and input messages. Input tests pass a null menu, as
// they just need a target for the queue.
HWND MakeMain(HMENU menu) {
  WNDCLASSEXA wc{};
  wc.lpfnWndProc = Quiet;
  wc.lpszClassName = "Main";
  RegisterClassExA(&wc);
  HWND h =
      CreateWindowExA(0, "Main", "Velmori", 0x82CB0000u, 0, 0, 806, 645, nullptr, menu, nullptr, nullptr);
  return h;
}

// Empties the queue and returns what was in it, without paint and erase messages so that exact
// counts can be checked. Nothing is dispatched, so a queued command or close request never takes
// effect on the window.
std::vector<MSG> Queued() {
  std::vector<MSG> out;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message != WM_PAINT && m.message != WM_ERASEBKGND) out.push_back(m);
  return out;
}

TEST_F(MenuTest, ChoosingAnItemPostsWhatTheMenuBarDoes) {
  HMENU bar = LoadBar();
  HWND h = MakeMain(bar);
  ASSERT_EQ(GetMenu(h), bar);
  // Throws away what creating the window left behind, so that the next call returns just the
  // results of the choice.
  Queued();
  ASSERT_TRUE(headless::ChooseMenuItem(114));
  std::vector<MSG> q = Queued();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].message, WM_ENTERMENULOOP);
  EXPECT_EQ(q[1].message, WM_EXITMENULOOP);
  EXPECT_EQ(q[2].message, WM_COMMAND);
  EXPECT_EQ(q[2].wParam, 114u);
  EXPECT_EQ(q[2].hwnd, h);
  EXPECT_FALSE(headless::ChooseMenuItem(32985));  // greyed
  EXPECT_FALSE(headless::ChooseMenuItem(4242));
  EXPECT_FALSE(headless::ChooseMenuItem(0));  // no separators or popups
  SetMenu(h, nullptr);                        // full screen: no menu bar to choose from
  EXPECT_FALSE(headless::ChooseMenuItem(114));
  // None of the refused choices may have posted anything, not even the messages that enter and
  // leave the menu loop.
  EXPECT_TRUE(Queued().empty());
  // The close button posts a system command; the window lives on because Queued does not dispatch
  // it.
  headless::CloseButton();
  q = Queued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].message, WM_SYSCOMMAND);
  EXPECT_EQ(q[0].wParam, SC_CLOSE);
}

using InputTest = HeadlessTest;

TEST_F(InputTest, KeysByNameSetTheirScanCodesAndPostMessages) {
  HWND h = MakeMain(nullptr);
  Queued();
  // A key has a scan code for the state array and a virtual key for messages. Return and KP_Enter
  // share VK_RETURN and differ just in the scan code.
  struct Case {
    const char* name;
    BYTE dik;
    UINT vk;
  };
  // The keys the key manager reads, by the names a scenario uses.
  const Case cases[] = {
      {"Return", DIK_RETURN, VK_RETURN},
      {"KP_Enter", DIK_NUMPADENTER, VK_RETURN},
      {"space", DIK_SPACE, VK_SPACE},
      {"Up", DIK_UP, VK_UP},
      {"KP_8", DIK_NUMPAD8, VK_NUMPAD0 + 8},
      {"Down", DIK_DOWN, VK_DOWN},
      {"KP_2", DIK_NUMPAD2, VK_NUMPAD0 + 2},
      {"Left", DIK_LEFT, VK_LEFT},
      {"KP_4", DIK_NUMPAD4, VK_NUMPAD0 + 4},
      {"Right", DIK_RIGHT, VK_RIGHT},
      {"KP_6", DIK_NUMPAD6, VK_NUMPAD0 + 6},
      {"Shift_L", DIK_LSHIFT, VK_SHIFT},
      {"Shift_R", DIK_RSHIFT, VK_SHIFT},
      {"Control_L", DIK_LCONTROL, VK_CONTROL},
      {"Control_R", DIK_RCONTROL, VK_CONTROL},
      {"Page_Up", DIK_PRIOR, VK_PRIOR},
      {"Page_Down", DIK_NEXT, VK_NEXT},
      {"Home", DIK_HOME, VK_HOME},
      {"End", DIK_END, VK_END},
      {"z", DIK_Z, 'Z'},
      {"x", DIK_X, 'X'},
      {"c", DIK_C, 'C'},
      {"v", DIK_V, 'V'},
      {"Escape", DIK_ESCAPE, VK_ESCAPE},
      {"Tab", DIK_TAB, VK_TAB},
      {"a", DIK_A, 'A'},
      {"F1", DIK_F1, VK_F1},
      {"F12", DIK_F12, VK_F12},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(headless::KeyDown(c.name)) << c.name;
    BYTE keys[256];
    ASSERT_TRUE(ReadKeyboardState(keys));
    // Exactly one byte may be set, so a key left down by an earlier case fails here as well.
    for (int k = 0; k < 256; ++k) EXPECT_EQ(keys[k], k == c.dik ? 0x80 : 0) << c.name << " " << k;
    // The top bit means that the key is down now.
    EXPECT_EQ(GetAsyncKeyState(int(c.vk)), SHORT(0x8000)) << c.name;
    // Released before the queue is read, so each key leaves exactly two messages.
    headless::KeyUp(c.name);
    std::vector<MSG> q = Queued();
    ASSERT_EQ(q.size(), 2u) << c.name;
    EXPECT_EQ(q[0].message, WM_KEYDOWN) << c.name;
    EXPECT_EQ(q[0].wParam, c.vk) << c.name;
    EXPECT_EQ(q[0].hwnd, h);
    // Bits 16 to 22 carry the scan code without its extended bit: DIK_UP, 0xC8, appears as 0x48,
    // the same as DIK_NUMPAD8.
    EXPECT_EQ((q[0].lParam >> 16) & 0x7F, c.dik & 0x7F);
    EXPECT_EQ(q[1].message, WM_KEYUP) << c.name;
  }
  EXPECT_FALSE(headless::KeyDown("NoSuchKey"));
  // Alt and keys with Alt held, and F10, are system keys.
  headless::KeyDown("Alt_L");
  headless::KeyDown("x");
  headless::KeyUp("x");
  headless::KeyUp("Alt_L");
  headless::KeyDown("F10");
  // In order: Alt down, x down, x up, Alt up, F10 down. F10 comes after Alt is released and still
  // counts as a system key.
  std::vector<MSG> q = Queued();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0].message, WM_SYSKEYDOWN);
  EXPECT_EQ(q[1].message, WM_SYSKEYDOWN);
  EXPECT_EQ(q[2].message, WM_SYSKEYUP);
  EXPECT_EQ(q[3].message, WM_SYSKEYUP);
  EXPECT_EQ(q[3].wParam, VK_MENU);
  EXPECT_EQ(q[4].message, WM_SYSKEYDOWN);
}

TEST_F(InputTest, EvdevCodesMapToScanCodes) {
  struct Case {
    unsigned evdev;
    BYTE dik;
  };
  // The first codes are the same numbers in both sets, such as 28 for DIK_RETURN, but those from
  // 96 on need a translation. Codes with no counterpart, here 0 and 200, give 0.
  const Case cases[] = {{28, DIK_RETURN}, {57, DIK_SPACE},   {42, DIK_LSHIFT},      {29, DIK_LCONTROL},
                        {44, DIK_Z},      {72, DIK_NUMPAD8}, {96, DIK_NUMPADENTER}, {97, DIK_RCONTROL},
                        {102, DIK_HOME},  {103, DIK_UP},     {104, DIK_PRIOR},      {105, DIK_LEFT},
                        {106, DIK_RIGHT}, {107, DIK_END},    {108, DIK_DOWN},       {109, DIK_NEXT},
                        {0, 0},           {200, 0}};
  for (const Case& c : cases) EXPECT_EQ(detail::DikFromEvdev(c.evdev), c.dik) << c.evdev;
}

TEST_F(InputTest, MouseWheelAndFocusLoss) {
  HWND h = MakeMain(nullptr);
  // Moves the window away from the screen origin, so that mixing up client and screen coordinates
  // would show.
  SetWindowPos(h, nullptr, 100, 50, 806, 645, 0);
  Queued();
  headless::MouseMove(400, 300);
  POINT s;
  GetCursorPos(&s);
  // The simulated pointer is placed in client coordinates but GetCursorPos reports screen ones, so
  // the point is converted back before comparing.
  ScreenToClient(h, &s);
  EXPECT_EQ(s.x, 400);
  EXPECT_EQ(s.y, 300);
  EXPECT_EQ(headless::PointerPosition().x, 400);
  // Button 1 is the left one and appears at index 0 of the mouse state.
  headless::MouseButton(1, true);
  DIMOUSESTATE ms;
  ASSERT_TRUE(ReadMouseState(&ms));
  EXPECT_EQ(ms.rgbButtons[0], 0x80);
  EXPECT_EQ(ms.rgbButtons[1], 0);
  EXPECT_EQ(GetAsyncKeyState(int(VK_LBUTTON)), SHORT(0x8000));
  headless::Wheel(1);
  // Each notch posts its own message: two notches down make two messages, which with the one up
  // gives three.
  headless::Wheel(-2);
  std::vector<MSG> q = Queued();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].message, WM_MOUSEWHEEL);
  EXPECT_EQ(SHORT(HIWORD(q[0].wParam)), 120);
  // The low word lists the buttons held at that moment; the left one has been down since before
  // the wheel turned.
  EXPECT_EQ(LOWORD(q[0].wParam), MK_LBUTTON);
  EXPECT_EQ(SHORT(HIWORD(q[1].wParam)), -120);
  EXPECT_LT(LONG(int32_t(uint32_t(q[2].wParam))), 0);  // consumers test the sign
  // The engine warps; the pointer then reads the warped point.
  POINT c{10, 20};
  // SetCursorPos takes screen coordinates, while PointerPosition below reads client ones.
  ClientToScreen(h, &c);
  SetCursorPos(c.x, c.y);
  EXPECT_EQ(headless::PointerPosition().x, 10);
  EXPECT_EQ(headless::PointerPosition().y, 20);
  // Moves made by the simulated user are not counted, just the one SetCursorPos call.
  EXPECT_EQ(headless::WarpCount(), 1);
  // Losing the focus releases everything; reads fail while inactive.
  headless::KeyDown("Return");
  headless::SetActive(false);
  BYTE keys[256];
  // A failed read is how a caller learns that the input is inactive, so the contents of keys mean
  // nothing here.
  EXPECT_FALSE(ReadKeyboardState(keys));
  EXPECT_FALSE(ReadMouseState(&ms));
  headless::SetActive(true);
  ASSERT_TRUE(ReadKeyboardState(keys));
  // Becoming active again does not bring back the held key; it has to be pressed anew. The same
  // holds for the mouse button below.
  EXPECT_EQ(keys[DIK_RETURN], 0);
  ASSERT_TRUE(ReadMouseState(&ms));
  EXPECT_EQ(ms.rgbButtons[0], 0);
}

TEST(InstanceLock, SecondHolderFailsUntilReleased) {
  // This test has no fixture, so it installs the headless backend itself.
  plat::InstallHeadlessBackend();
  HANDLE a = AcquireInstanceLock("_Z_E_L_1_4_");
  ASSERT_NE(a, nullptr);
  // The lock goes by name, not by process: a second request fails even from the holder's own
  // process.
  EXPECT_EQ(AcquireInstanceLock("_Z_E_L_1_4_"), nullptr);
  HANDLE other = AcquireInstanceLock("another");
  EXPECT_NE(other, nullptr);
  // Frees the name, so the next request for it must succeed while the lock on the other name is
  // still held.
  ReleaseInstanceLock(a);
  HANDLE b = AcquireInstanceLock("_Z_E_L_1_4_");
  EXPECT_NE(b, nullptr);
  ReleaseInstanceLock(b);
  ReleaseInstanceLock(other);
}

TEST(Resources, FoundByIdOrByNameInAnyCase) {
  static const char data[] = "abc";
  // Static storage keeps the entries and their bytes valid after the test, should the registry
  // hold on to the pointers.
  static const ResourceEntry table[] = {
      {"IMG", "SNOW01", data, 3},
      {RT_BITMAP, MAKEINTRESOURCEA(7), data, 2},
  };
  RegisterModuleResources(table, 2);
  RegisterModuleResources(table, 2);  // registering twice adds nothing
  HINSTANCE mod = GetModuleHandleA(nullptr);
  // Both the type and the name are asked for in lower case, though the table has them in capitals.
  HRSRC r = FindResourceA(mod, "snow01", "img");
  ASSERT_NE(r, nullptr);
  // The size is the one given in the table, so the literal's terminating zero is not counted.
  EXPECT_EQ(SizeofResource(mod, r), 3u);
  EXPECT_EQ(std::memcmp(LockResource(LoadResource(mod, r)), "abc", 3), 0);
  EXPECT_NE(FindResourceA(mod, MAKEINTRESOURCEA(7), RT_BITMAP), nullptr);
  // The type is part of the key: id 7 exists as a bitmap, not as a menu.
  EXPECT_EQ(FindResourceA(mod, MAKEINTRESOURCEA(7), RT_MENU), nullptr);
  EXPECT_EQ(FindResourceA(mod, "SNOW02", "IMG"), nullptr);
}

}  // namespace
