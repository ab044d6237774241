/*
 * Brings the game's subsystems up in dependency order and takes them down again. InitGameSystems
 * opens the archives, fills the script host, creates the screens, allocates the work buffers and
 * tables, and starts the first script; it returns 0 at the first failure it checks. The global
 * pointers are shared with the rest of the program, and g_game with g_running tells whether the
 * systems are up. Blocks come from the application's heap through AllocGameBlock, which a test can
 * make fail.
 */
#include "game/GameSystems.h"

#include <cstdio>

#include "app/AppBase.h"
#include "app/CArc.h"
#include "game/EventModeLink.h"
#include "game/GameEnvironment.h"
#include "game/MenuBar.h"
#include "game/SceneLinkInstall.h"
#include "game/StandIns.h"
#include "game/ZelBase.h"
#include "graphics/AlphaTable.h"
#include "graphics/DirectDraw.h"
#include "graphics/ImageLoader.h"
#include "graphics/VirtualScreen.h"
#include "platform/gdi.h"
#include "platform/heap.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "savedata/GlobalVars.h"
#include "savedata/ReadMarks.h"
#include "savedata/SystemSettings.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/MessageText.h"
#include "script/ScriptLoader.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {

// ShutdownGameSystems only clears this pointer and ScrArchive; it does not close the archives.
CArc* GrpArchive = nullptr;
CArc* ScrArchive = nullptr;
HDC MainWindowDC = nullptr;
BYTE* FileWorkBuffer = nullptr;
BYTE* PackedFileBuffer = nullptr;
CImageRecord** RuleMaskTable = nullptr;
BYTE** AlphaTable = nullptr;

const char kWorkMemoryFailed[] = "作業用メモリの確保に失敗しました。";
const char kScreenFailed[] = "仮想スクリーンの生成に失敗しました。";

namespace {

constexpr DWORD kWindowedStyle = 0x80CB0000u;
constexpr DWORD kRulePlaneBytes = 800 * 600;
constexpr size_t kScreenBytes = 800 * 600 * 4;

// The game object served while the game systems run.
CZelBase* g_game = nullptr;
bool g_running = false;
GameBlockFailure g_failure = nullptr;

// Given to the script host as a plain function, so it finds the game through g_game and does
// nothing once that is null.
void SetScenePendingService(int v) {
  if (g_game) g_game->SetScenePending(v);
}
void SetScreenFadeService(int v) {
  if (g_game) g_game->SetScreenFade(v);
}

// Undoes nothing. What was built so far stays in the globals, and g_running is already true, so
// ShutdownGameSystems does not return early.
int Fail(const char* text) {
  AppMessageBox(text, 0);
  return 0;
}

CImageRecord** BuildRuleMaskTable() {
  auto** table = static_cast<CImageRecord**>(AllocGameBlock(2 * sizeof(CImageRecord*)));
  if (!table) return nullptr;
  auto* rec = static_cast<CImageRecord*>(AllocGameBlock(sizeof(CImageRecord)));
  BYTE* pixels = static_cast<BYTE*>(AllocGameBlock(kRulePlaneBytes));
  BYTE* palette = static_cast<BYTE*>(AllocGameBlock(kPaletteBlockSize));
  // FreeGameBlock ignores null, so one branch covers every mix of failed allocations.
  if (!rec || !pixels || !palette) {
    FreeGameBlock(palette);
    FreeGameBlock(pixels);
    FreeGameBlock(rec);
    FreeGameBlock(table);
    return nullptr;
  }
  rec->pPixels = pixels;
  rec->dwPixelBytes = kRulePlaneBytes;
  rec->pPalette = palette;
  table[0] = rec;
  // Ends the list. It is a marker, not an allocated record, so FreeRuleMaskTable frees entry 0
  // alone.
  table[1] = static_cast<CImageRecord*>(ImageTableEnd());
  return table;
}

void FreeRuleMaskTable() {
  if (!RuleMaskTable) return;
  // The record's own blocks go first, since their addresses are lost with the record.
  if (CImageRecord* rec = RuleMaskTable[0]) {
    FreeImageRecordBlocks(rec);
    FreeGameBlock(rec);
  }
  FreeGameBlock(RuleMaskTable);
  RuleMaskTable = nullptr;
}

BYTE** BuildAlphaRows() {
  auto** rows = static_cast<BYTE**>(AllocGameBlock(256 * sizeof(BYTE*)));
  if (!rows) return nullptr;
  for (int a = 0; a < 256; ++a) {
    rows[a] = static_cast<BYTE*>(AllocGameBlock(256));
    // Rolls back the rows already made: if row 3 fails, rows 2, 1 and 0 are freed.
    if (!rows[a]) {
      while (a-- > 0) FreeGameBlock(rows[a]);
      FreeGameBlock(rows);
      return nullptr;
    }
  }
  BuildAlphaTable(rows);
  return rows;
}

void FreeAlphaRows() {
  if (!AlphaTable) return;
  for (int a = 0; a < 256; ++a) FreeGameBlock(AlphaTable[a]);
  FreeGameBlock(AlphaTable);
  AlphaTable = nullptr;
}

void SetDisplayModeForStart(HWND window) {
  if (SystemSettings.WindowMode == 0) {
    vsChangeDisplayMode(800, 600);
    PlaceMainWindow(window, GWL_STYLE, kWindowedStyle, WS_POPUP, 0);
    // Asked after the mode change; without a DirectDraw object the count is 0 and no item is
    // greyed.
    int modes = GetDirectDraw() ? GetDirectDraw()->GetModeCount() : 0;
    for (int i = 0; i < modes; ++i) EnableMenuItem(MainMenu, kItemFirstResolution + UINT(i), MF_GRAYED);
    // Detaches the menu from the window but does not destroy it, so MainMenu stays valid.
    SetMenu(window, nullptr);
  } else {
    SelectDisplayModeBySize(window, SystemSettings.WindowedWidth, SystemSettings.WindowedHeight);
  }
}

// One of the four screens; the failure seam can refuse it as if the library had.
VirtualScreen* CreateGameScreen() {
  // The hook is asked about 1,920,000 bytes, which is 800 x 600 at 4 bytes a pixel.
  if (g_failure && g_failure(kScreenBytes)) return nullptr;
  return vsCreateScreen(800, 600);
}

int CreateScreens(HWND window) {
  MainWindowDC = GetDC(window);
  // The library gets the window's DC and the 32-bit depth before the first screen is created.
  vsSetDC(MainWindowDC);
  vsSetBitDepth(32);
  struct {
    VirtualScreen** screen;
    BYTE** bits;
  } screens[] = {{&SceneScreen, &SceneScreenBits},
                 {&ComposeScreen, &ComposeScreenBits},
                 {&SettledScreen, &SettledScreenBits},
                 {&DisplayScreen, &DisplayScreenBits}};
  for (auto& s : screens) {
    *s.screen = CreateGameScreen();
    // Screens created before the failure remain in their globals, where DeleteScreens finds them.
    if (!*s.screen) return 0;
    *s.bits = vsGetBits(*s.screen);
  }
  vsInitHelpers(window, ComposeScreen, DisplayScreen);
  vsSetCurrentScreen(DisplayScreen);
  return 1;
}

void DeleteScreens() {
  // The font and the current-screen setting go while DisplayScreen still exists; the screens then
  // follow in reverse order of creation.
  vsDeleteFont(DisplayScreen);
  vsResetCurrentScreen();
  struct {
    VirtualScreen** screen;
    BYTE** bits;
  } screens[] = {{&DisplayScreen, &DisplayScreenBits},
                 {&SettledScreen, &SettledScreenBits},
                 {&ComposeScreen, &ComposeScreenBits},
                 {&SceneScreen, &SceneScreenBits}};
  for (auto& s : screens) {
    vsDeleteScreen(*s.screen);
    *s.screen = nullptr;
    *s.bits = nullptr;
  }
  // The library gives the window's DC back to its window: it is not released twice.
  vsReleaseDC();
  MainWindowDC = nullptr;
}

}  // namespace

void* AllocGameBlock(size_t bytes) {
  if (g_failure && g_failure(bytes)) return nullptr;
  // Blocks start zeroed, so fields a caller does not fill read as null or 0. A request for 0 bytes
  // becomes 1.
  return plat::HeapAlloc(GetApp()->GetHeap(), plat::HEAP_ZERO_MEMORY, bytes ? bytes : 1);
}

void FreeGameBlock(void* block) {
  if (block) plat::HeapFree(GetApp()->GetHeap(), 0, block);
}

// Null switches the simulated failures off.
void SetGameBlockFailure(GameBlockFailure failure) { g_failure = failure; }

bool GameSystemsRunning() { return g_running; }
CZelBase* GameSystemsOwner() { return g_game; }

void EnableSaveMenu() {
  // Outside script mode 0 the call is ignored and the flag keeps its value; the three functions
  // below follow the same rule.
  if (g_game && ScriptMode == 0) g_game->SetSaveAllowed(1);
}
void DisableSaveMenu() {
  if (g_game && ScriptMode == 0) g_game->SetSaveAllowed(0);
}
void EnableLoadMenu() {
  if (g_game && ScriptMode == 0) g_game->SetLoadAllowed(1);
}
void DisableLoadMenu() {
  if (g_game && ScriptMode == 0) g_game->SetLoadAllowed(0);
}

void UnwindCallStackToTop() { PopNodesTo(&ScriptCallStack, "top"); }

int InitGameSystems(CZelBase* game, HWND window, const char* voiceArchivePath, int installType) {
  // Set before anything can fail, because the service functions and the menu switches need the
  // game object.
  g_game = game;
  g_running = true;
  // The script engine's lists start empty.
  FreeScriptTables();

  // The 16 extra bytes leave room for the separator, the 7-character file name and the NUL, even
  // with the longest ProgramDir.
  char path[kProgramDirSize + 16];
  std::snprintf(path, sizeof path, "%s\\GRP.PKA", ProgramDir);
  GrpArchive = game->OpenGrpArchive(path, 0);
  std::snprintf(path, sizeof path, "%s\\SCR.PKA", ProgramDir);
  ScrArchive = game->OpenScrArchive(path, 0);
  // Only the index is kept: every voice opens the file again.
  game->OpenVoiceArchive(voiceArchivePath, installType == 0);
  game->CloseVoiceArchive();

  // The host keeps this address rather than a copy of its own to manage; the link is reset at
  // shutdown.
  ScriptHost.pszProgramDir = ProgramDir;
  ScriptHost.pScrArchive = ScrArchive;
  ScriptHost.hMainWindow = window;
  ScriptHost.pfnSetScenePending = SetScenePendingService;
  ScriptHost.pfnSetScreenFade = SetScreenFadeService;

  standin::InitSoundPlayer(window);
  // Must be 0 before the menu switches further down, which act only in this mode.
  ScriptMode = 0;

  if (!CreateScreens(window)) return Fail(kScreenFailed);
  SetDisplayModeForStart(window);
  vsClear(DisplayScreen, 0);
  ShowWindow(window, SW_HIDE);

  FileWorkBuffer = static_cast<BYTE*>(AllocGameBlock(kLoadBufferSize));
  PackedFileBuffer = static_cast<BYTE*>(AllocGameBlock(kPackedBufferSize));
  // The test stops at the first failure, so InitScriptBuffers runs only when both blocks exist.
  if (!FileWorkBuffer || !PackedFileBuffer || !InitScriptBuffers()) return Fail(kWorkMemoryFailed);
  CImageLoaderEnv loader;
  loader.pLoadBuffer = FileWorkBuffer;
  loader.dwLoadBufferSize = kLoadBufferSize;
  loader.pPackedBuffer = PackedFileBuffer;
  loader.dwPackedBufferSize = kPackedBufferSize;
  loader.pszProgramDir = ProgramDir;
  // The loader works in the two buffers allocated above, so they must stay alive until its
  // environment is replaced.
  SetImageLoaderEnv(loader);
  // The subsystems' tables go in once the picture loader is set up: some of
  // them add their own entries to its set-up.
  InstallSceneLinks(game, window);

  RuleMaskTable = BuildRuleMaskTable();
  if (!RuleMaskTable) return Fail(kWorkMemoryFailed);

  AppendPredefinedScriptNames();

  AlphaTable = BuildAlphaRows();
  if (!AlphaTable) return Fail(kWorkMemoryFailed);

  // Both commands start disabled, before the first script is loaded.
  DisableSaveMenu();
  DisableLoadMenu();
  StartScriptFile("START", "START");
  // Needs a current position, so it follows the loading of the start script.
  MarkCurrentLineRead();
  // The entry is read from the table now in use; installing another table later does not change
  // this pointer.
  FrameProc = EventModeEntries().InitEventMode;
  return 1;
}

void ShutdownGameSystems() {
  // Makes a second call, or one before InitGameSystems, do nothing.
  if (!g_running) return;
  standin::CloseAviMovie();
  standin::ShutdownSoundPlayer();
  // Before the first script was loaded there is no position to mark, and the
  // read marks are still those of the file.
  if (RootScriptFrame.m_szFileName[0]) SaveReadMarks(ProgramDir);
  // The saving is done before the script tables and the node lists are freed below.
  SaveSystemSettings(ProgramDir);

  FreeAlphaRows();
  FreeDisplayTables();
  FreeRuleMaskTable();
  FreeMessageTextBuffer();
  ResetChoiceTable();

  FreeScriptTables();
  // An empty environment replaces the one holding the two buffers' addresses before those buffers
  // are freed.
  SetImageLoaderEnv(CImageLoaderEnv());
  FreeScriptBuffers();
  FreeGameBlock(FileWorkBuffer);
  FileWorkBuffer = nullptr;
  FreeGameBlock(PackedFileBuffer);
  PackedFileBuffer = nullptr;
  FreeNodeList(&BacklogList);
  FreeNodeList(&ReadMarkList);
  FreeNodeList(&GlobalVarList);
  // The frame procedure is dropped along with the data it would work on.
  FrameProc = nullptr;

  // Windows destroys a menu with its window only while it is attached, and full-screen start
  // detaches it, so it is destroyed here.
  if (MainMenu) DestroyMenu(MainMenu);
  MainMenu = nullptr;

  DeleteScreens();
  vsChangeDisplayMode(0, 0);

  // Clears the host's pointers to the archive and the window, and its two service functions.
  ScriptHost = ScriptHostLink();
  RemoveSceneLinks();
  GrpArchive = nullptr;
  ScrArchive = nullptr;
  g_game = nullptr;
  g_running = false;
  // Posts WM_QUIT to this thread's queue, which ends a standard message loop once it is retrieved.
  PostQuitMessage(0);
}

}  // namespace zel
