/*
 * Turns menu item ids into changes of the settings and of the running scene. CZelBase::OnCommand
 * runs one command at a time: the switches write SystemSettings and their check marks, while
 * dialogs, text, sprites and sound are reached through the function table that MenuLinks returns.
 * What a command may do often depends on PendingState, the wait the scene is in, and on SkipMode.
 * ReturnToTitle is the longest path: it asks, stops what is running, empties page and backlog,
 * starts the title script and hands the frame procedure to event mode.
 */
#include "game/MenuCommands.h"

#include <cstring>
#include <string>

#include "app/AppBase.h"
#include "game/EventModeLink.h"
#include "game/GameEnvironment.h"
#include "game/MenuBar.h"
#include "game/StandIns.h"
#include "game/ZelBase.h"
#include "graphics/AntiFont.h"
#include "graphics/DirectDraw.h"
#include "graphics/VirtualScreen.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "savedata/ReadMarks.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "scene/SceneWords.h"
#include "scene/Typewriter.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptLoader.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {

namespace {

const char kTitleQuestion[] = "タイトルに戻ります。よろしいですか？";
const char kConfirmCaption[] = "確認";
const char kModeChangeFailed[] = "解像度の変更に失敗しました。";
constexpr int kReturnToTitleDialog = 2;
constexpr int kInstantTextSpeed = 3;
constexpr int kMaxFilterLevel = 100;

// 1 while a menu command runs: a command that arrives meanwhile (through a
// message pumped inside a dialog or a yes/no screen) is dropped.
int MenuCommandRunning = 0;

// ---- The default entries ---------------------------------------------------------------
// Those of the message windows, their text, the sprites and event mode are the
// scene's own; the others stand for parts that do not exist yet and do nothing.
int NoMsgDialog(int kind) { return standin::RunMsgDialog(GetZelBase(), kind); }
void Nothing() {}
void NothingInt(int) {}
// As the answer of IsMusicNamed, 0 makes ReturnToTitle leave channel 0 alone.
int NoneAnswer() { return 0; }
// -1 lies outside 0 .. 100, so OnMenuFilter returns without changing the level.
int NoFilterDialog(int) { return -1; }
void NoChannelEnd(HWND, int) {}
// With no movie playing, closing it only ends the movie wait.
void NoAviMovie() {
  standin::CloseAviMovie();
  // Only a movie wait is ended; a wait of another kind stays pending.
  if (PendingState == PND_MOVIE) PendingState = PND_NONE;
}

int WindowHidden() { return AnyWindowWithVisibility(0) ? 1 : 0; }
int WindowShown() { return AnyWindowWithVisibility(1) ? 1 : 0; }

// The level is stored in a signed char, which holds the 0 .. 100 that OnMenuFilter lets through.
// Visibility values other than 0 are not touched.
void SetWindowsFilter(int level, int showHidden) {
  for (int i = 0; CMsgWindowRecord* w = GetWindowRecord(i); ++i) {
    w->cPercent = static_cast<signed char>(level);
    if (showHidden && w->cVisible == 0) w->cVisible = 1;
  }
}

// The page again in the new font: the stored page, and while a line is being
// typed the part of it typed so far.
void RelayoutText() {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w || w->cVisible != 1) return;
  const CScriptFrame& root = RootScriptFrame;
  const char* start = root.m_pTextStart;
  const char* cursor = root.m_pTextCursor;
  // The distance from start to cursor is a typed length only when both lie in TextOutBuffer and in
  // this order; the cursor may stand just past the last byte.
  const bool inText =
      TextOutBuffer && start >= TextOutBuffer && cursor >= start && cursor <= TextOutBuffer + kTextOutSize;
  // With no line being typed, or none of it typed yet, the stored page is the whole text, which
  // the null pointer asks for.
  if (PendingState != PND_TYPING || !inText || cursor == start) {
    RedrawWindowText(1, 1, nullptr);
    return;
  }
  std::string text = MessageTextBuffer ? MessageTextBuffer : "";
  text.append(start, size_t(cursor - start));
  // Text and terminator must fit kMessageTextSize bytes. A Shift-JIS character can take two bytes,
  // so the cut comes from SjisPrefixLength and not from the byte limit alone.
  if (text.size() >= kMessageTextSize) text.resize(SjisPrefixLength(text.c_str(), kMessageTextSize - 1));
  RedrawWindowText(1, 1, text.c_str());
}

void ResetPageText() {
  if (CMsgWindowRecord* w = GetCurrentWindowRecord()) ResetWindowCursor(w);
  ClearMessageText();
}

void ResetSprites() {
  // Starts at 1, so sprite 0 keeps its state. Only three fields are reset; the rest of each record
  // stays as it was.
  for (int i = 1; CImageRecord* sprite = GetSpriteRecord(i); ++i) {
    sprite->cKind = 0;
    sprite->cDrawMode = 0;
    sprite->bAnchor = 0;
  }
}

// The entries are matched to the members of MenuCommandLinks by position. Many share one type, so
// two entries in the wrong order would still compile and call the wrong routine.
const MenuCommandLinks kDefaultLinks = {
    NoMsgDialog,           // RunMsgDialog
    Nothing,               // ShowSoundDialog
    Nothing,               // ShowAutoAdvanceDialog
    Nothing,               // ShowAboutDialog
    NoFilterDialog,        // RunFilterDialog
    Nothing,               // ResetHModePage
    Nothing,               // StopEffects
    Nothing,               // ScanSlotsAndReloadGlobals
    CancelPendingWait,     // CancelPendingWait
    WindowHidden,          // AnyWindowHidden
    WindowShown,           // AnyWindowShown
    SetWindowsFilter,      // SetWindowsFilterLevel
    RunMessageTypewriter,  // RunMessageTypewriter
    RedrawSceneWindows,    // RedrawSceneWindows
    RedrawWindowText,      // RedrawWindowText
    RelayoutText,          // RelayoutWindowText
    ResetPageText,         // ResetMessageText
    ResetSprites,          // ResetSpriteKinds
    Nothing,               // ResetMonochromeMode
    Nothing,               // ResetBacklogCounters
    NothingInt,            // DrawBacklogPage
    NoChannelEnd,          // OnSoundChannelEnd
    NoneAnswer,            // IsMusicNamed
    Nothing,               // ClearMusicPlayMode
    NothingInt,            // StopSound
    NoAviMovie,            // CloseAviMovie
};
const MenuCommandLinks* g_links = &kDefaultLinks;

int ModeCount() {
  CDirectDraw* modes = GetDirectDraw();
  return modes ? modes->GetModeCount() : 0;
}

// A switch of the settings: 1 when it was not 1, else 0; the item follows.
void Toggle(int32_t* setting, UINT item) {
  *setting = *setting != 1 ? 1 : 0;
  SetMenuCheck(item, *setting == 1);
}

// The font face i becomes the display font; the text is laid out again.
void SelectFontFace(int index) {
  SystemSettingsWords& s = SystemSettings;
  // Must run before FontFace is overwritten below, since the old item is found by comparing names.
  for (int i = 0; i < FontFaceCount; ++i)
    if (std::strcmp(GetFontFace(i), s.FontFace) == 0) SetMenuCheck(kItemFirstFontFace + UINT(i), false);
  // The old font is deleted first, the new one is created from the name just stored, and only then
  // can its cell width be read. The text is laid out last because it needs that width.
  vsDeleteFont(DisplayScreen);
  CopyTextBounded(s.FontFace, sizeof s.FontFace, GetFontFace(index));
  vsCreateFont(DisplayScreen, s.FontFace, s.FontSize);
  s.TextFontSize = vsGetFontCellWidth();
  SetMenuCheck(kItemFirstFontFace + UINT(index), true);
  // While the backlog is open its page is what must be drawn again, not the message window.
  if (PendingState == PND_BACKLOG)
    MenuLinks().DrawBacklogPage(1);
  else
    MenuLinks().RelayoutWindowText();
}

}  // namespace

// A command that keeps this reference goes on using the same table even if another one is
// installed while it runs.
const MenuCommandLinks& MenuLinks() { return *g_links; }
// The pointer is kept, not a copy, so the caller's table must live as long as it is installed.
void SetMenuCommandLinks(const MenuCommandLinks* links) { g_links = links ? links : &kDefaultLinks; }
const MenuCommandLinks& DefaultMenuCommandLinks() { return kDefaultLinks; }

// ---- Commands ------------------------------------------------------------------------

void ToggleNoEffects() { Toggle(&SystemSettings.NoEffects, kItemNoEffects); }
void ToggleAutoAdvance() { Toggle(&SystemSettings.AutoAdvance, kItemAutoAdvance); }
void ToggleAntiAlias() { Toggle(&SystemSettings.AntiAlias, kItemAntiAlias); }

void SetTextSpeed(int speed) {
  // Values outside 0 .. 4 change neither the setting nor the marks.
  if (speed < 0 || speed >= kTextSpeedCount) return;
  SystemSettings.TextSpeed = speed;
  for (int i = 0; i < kTextSpeedCount; ++i) SetMenuCheck(kItemTextSlow + UINT(i), i == speed);
}

void SetSkipReadOnly(int readOnly) {
  SystemSettings.SkipReadOnly = readOnly ? 1 : 0;
  SetMenuCheck(kItemSkipRead, readOnly != 0);
  SetMenuCheck(kItemSkipUnread, readOnly == 0);
}

// SkipMode 8 means skipping to the next choice, and a second call returns it to 1. At 0 the
// command is ignored.
void SkipToNextChoice(HWND) {
  if (SkipMode == 0) return;
  if (SkipMode == 8) {
    SkipMode = 1;
    SetMenuCheck(kItemSkipToChoice, false);
    return;
  }
  // A choice is already waiting, or the backlog is open: there is nothing to skip to from here.
  if (PendingState == PND_SLCT || PendingState == PND_BACKLOG) return;
  // A window hidden by the right click during a click or page wait blocks the skip until it is
  // shown again.
  if ((PendingState == PND_PROMPT || PendingState == PND_FPROMPT) && MenuLinks().AnyWindowHidden()) return;
  // Set before the wait is cancelled, so that code running after the wait already finds the skip
  // in force.
  SkipMode = 8;
  MenuLinks().CancelPendingWait();
  SetMenuCheck(kItemSkipToChoice, true);
}

// The wheel turned up asks for the backlog.
void OpenBacklog(HWND window) { PostMessageA(window, WM_MOUSEWHEEL, kWheelUpWord, 0); }

void OnMenuFontOrDisplayMode(HWND window, UINT id) {
  // The first test keeps the unsigned subtraction from wrapping. With three faces, 32995 is face
  // 2; 32996 falls through to the resolution test, where 32996 - 301 is far beyond the mode count.
  if (id >= kItemFirstFontFace && id - kItemFirstFontFace < UINT(FontFaceCount)) {
    SelectFontFace(int(id - kItemFirstFontFace));
    return;
  }
  if (id >= kItemFirstResolution && id - kItemFirstResolution < UINT(ModeCount())) {
    if (!ChangeDisplayMode(window, int(id - kItemFirstResolution))) AppMessageBox(kModeChangeFailed, MB_OK);
  }
}

void OnMenuFilter(HWND) {
  const MenuCommandLinks& links = MenuLinks();
  SystemSettingsWords& s = SystemSettings;
  const int level = links.RunFilterDialog(s.FilterLevel);
  // Covers the -1 of a missing dialog, levels out of range and an unchanged level; none of them
  // causes a redraw.
  if (level < 0 || level > kMaxFilterLevel || level == s.FilterLevel) return;
  s.FilterLevel = level;
  // In these waits the player is expected to act on a window, so a hidden one is shown again along
  // with the new level.
  const bool waiting = PendingState == PND_PROMPT || PendingState == PND_FPROMPT || PendingState == PND_SLCT;
  links.SetWindowsFilterLevel(level, waiting ? 1 : 0);
  // The level is stored by now; with no window shown there is nothing to redraw.
  if (!links.AnyWindowShown()) return;
  if (PendingState == PND_TYPING) {
    // The message being typed is finished at once, so that it is redrawn whole.
    const int32_t speed = s.TextSpeed;
    // Borrowed for one typewriter step and put back right after, so the player's speed and its
    // check mark stay as chosen.
    s.TextSpeed = kInstantTextSpeed;
    links.RunMessageTypewriter();
    s.TextSpeed = speed;
  }
  // Windows first, then the text over them. The text call passes present 0, so the single
  // PresentRect brings both to the screen together.
  links.RedrawSceneWindows(0);
  links.RedrawWindowText(1, 0, nullptr);
  PresentRect(0, 0, 0, 0, 800, 600, nullptr);
}

// ---- The game object's command dispatch ------------------------------------------------

void CZelBase::OnCommand(HWND window, UINT id, LPARAM, UINT) {
  if (MenuCommandRunning) return;
  // Each case must end with break and not return: the flag is cleared only at the bottom, and left
  // at 1 it would drop every later command.
  MenuCommandRunning = 1;
  const MenuCommandLinks& links = MenuLinks();
  switch (id) {
    case kItemFullScreen:
      OnMenuFullScreen(window, 1);
      break;
    case kItemSkipToChoice:
      SkipToNextChoice(window);
      break;
    case kItemNoEffects:
      ToggleNoEffects();
      break;
    case kItemSoundDialog:
      links.ShowSoundDialog();
      break;
    case kItemAbout:
      links.ShowAboutDialog();
      break;
    case kItemReturnToTitle:
      ReturnToTitle(window);
      break;
    case kItemQuit:
      // Posted, not sent, so the close is handled after this command has returned and cleared its
      // flag.
      PostMessageA(window, WM_CLOSE, 0, 0);
      break;
    case kItemCursorMove:
      // Flips between 0 and 1; the new value must be stored before it is applied.
      SystemSettings.CursorMove ^= 1;
      ApplyCursorMoveSetting();
      break;
    case kItemFilter:
      OnMenuFilter(window);
      break;
    case kItemTextSlow:
    case kItemTextSlow + 1:
    case kItemTextSlow + 2:
    case kItemTextSlow + 3:
    case kItemTextPage:
      // The five ids are consecutive, so the difference is the speed: 32981 gives 0 and 32985
      // gives 4.
      SetTextSpeed(int(id - kItemTextSlow));
      break;
    case kItemSkipRead:
      SetSkipReadOnly(1);
      break;
    case kItemSkipUnread:
      SetSkipReadOnly(0);
      break;
    case kItemBacklog:
      OpenBacklog(window);
      break;
    case kItemAutoAdvance:
      ToggleAutoAdvance();
      break;
    case kItemAutoAdvanceDialog:
      links.ShowAutoAdvanceDialog();
      break;
    case kItemAntiAlias:
      ToggleAntiAlias();
      break;
    default:
      // Font and resolution ids depend on counts known only at run time, so they cannot be case
      // labels.
      OnMenuFontOrDisplayMode(window, id);
      break;
  }
  MenuCommandRunning = 0;
}

void CZelBase::AbortForTitle() {
  MenuLinks().ResetHModePage();
  m_nFrameAbort = 1;
  m_nRecomposePending = 0;
  // Ends a skip to the next choice as well; the check mark goes with it, or the item would still
  // show a skip that is over.
  SkipMode = 1;
  SetMenuCheck(kItemSkipToChoice, false);
}

int CZelBase::ReturnToTitle(HWND window) {
  const MenuCommandLinks& links = MenuLinks();
  int answer = links.RunMsgDialog(kReturnToTitleDialog);
  // Only -1, a screen that could not run, leads to the message box; its OK becomes 1. An answer of
  // 2 is a no and returns before anything has been changed.
  if (answer == -1)
    answer = MessageBoxA(window, kTitleQuestion, kConfirmCaption, MB_OKCANCEL) == IDOK ? 1 : 0;
  if (answer != 1) return 0;

  AbortForTitle();
  // Channel 0 is stopped only for music started by name, while channels 1 to 3 are stopped in any
  // case.
  if (links.IsMusicNamed()) {
    links.ClearMusicPlayMode();
    links.StopSound(0);
  }
  for (int channel = 1; channel <= 3; ++channel) links.StopSound(channel);
  // Whatever wait was pending is relabelled as a movie wait, because closing the movie ends
  // exactly that kind and so leaves no wait for the title.
  PendingState = PND_MOVIE;
  links.CloseAviMovie();

  // The counters describe this list, so they are reset straight after it is freed.
  FreeNodeList(&BacklogList);
  links.ResetBacklogCounters();
  links.ResetMessageText();
  links.ResetSpriteKinds();

  m_nRasterState = 0;
  m_nReadColorOption = 1;
  m_nCancelButton = -1;
  links.StopEffects();
  links.ResetMonochromeMode();

  // The title script replaces the macros, so macro calls still running end first.
  EndAllMacroFrames();
  StartScriptFile("TITLE", "START");

  SaveReadMarks(ProgramDir);
  // Drops the calls of the abandoned script, so the title script cannot return into them.
  PopNodesTo(&ScriptCallStack, "top");
  SetWindowTextA(window, GameTitle);
  // Set last: the next frame begins with InitEventMode and must find the script, the stack and the
  // page already reset.
  FrameProc = EventModeEntries().InitEventMode;
  return 1;
}

}  // namespace zel
