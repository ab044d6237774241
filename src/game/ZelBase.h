// The game object: owns the story's run time. The application object creates
// it, calls Init with the main window, adds it to the window's hooks after
// itself, runs its main loop and deletes it at exit.
//
// Its work is spread over one file per family: start-up (ZelStartup.cpp), the
// process environment (GameEnvironment.cpp), the game systems
// (GameSystems.cpp), the main loop (ZelMainLoop.cpp), the key dispatch
// (ZelKeyDispatch.cpp), window messages (ZelWindowMessages.cpp), menu commands
// (MenuCommands.cpp), shut-down and relaunch (ZelShutdown.cpp), the fade tables
// (BlendTables.cpp), the menu bar and its greying (MenuBar.cpp), its route to
// event mode (EventModeLink.cpp) and the connection of the other parts'
// tables at start-up (SceneLinkInstall.cpp). StandIns.h holds what it calls in
// parts not built yet.
#pragma once

#include <memory>
#include <string>

#include "app/CArc.h"
#include "app/CFilePath.h"
#include "app/WinHook.h"
#include "app/common.h"
#include "game/BlendTables.h"

namespace zel {

class CBuffer;
class CKeyManager;

// The main loop's process-wide words.
// The current per-frame procedure; event mode installs its own.
using FrameProcFn = void (*)();
extern FrameProcFn FrameProc;
// 1: the next pass runs the frame procedure, tick and typewriter; 0: it only
// sets the word to 1. The typewriter keeps it at 1 while text is typed.
extern int FramePhase;

// The input bits of the key manager that the main loop reads.
constexpr DWORD KEY_ENTER = 1;
constexpr DWORD KEY_SPACE = 2;
constexpr DWORD KEY_UP = 4;
constexpr DWORD KEY_DOWN = 8;
constexpr DWORD KEY_LEFT = 16;
constexpr DWORD KEY_RIGHT = 32;
constexpr DWORD KEY_SHIFT = 64;
constexpr DWORD KEY_CTRL = 128;
constexpr DWORD KEY_PAGE_UP = 256;
constexpr DWORD KEY_PAGE_DOWN = 512;
constexpr DWORD KEY_HOME = 1024;
constexpr DWORD KEY_END = 2048;
constexpr DWORD KEY_WHEEL = 4096;
constexpr DWORD KEY_Z = 0x10000;
constexpr DWORD KEY_X = 0x20000;
constexpr DWORD KEY_C = 0x40000;
constexpr DWORD KEY_V = 0x80000;

// The event tick runs when this many ms have passed since the last one.
constexpr DWORD kEventTickMs = 33;
// A pump pass sleeps 0 ms when the previous one was at least this long ago.
constexpr DWORD kPumpBusyMs = 34;

// The shared buffer of GetIniString; MAX_PATH + 1 for the paths.
constexpr size_t kIniBufferSize = 4096;
constexpr size_t kPathBufferSize = MAX_PATH + 1;

class CZelBase : public IWinHook {
 public:
  CZelBase();
  ~CZelBase() override;
  CZelBase(const CZelBase&) = delete;
  CZelBase& operator=(const CZelBase&) = delete;

  // ---- Start-up -----------------------------------------------------------
  // 1 when the game is ready, 0 when the program must end (the steps have
  // shown their messages; a hand-over to the installed copy shows none).
  virtual int Init(HWND window, HINSTANCE instance, CKeyManager* keyManager);
  // The executable and installation paths and the configuration; 0 when the
  // installed program is to be started instead.
  int Setup();
  // setup.ini and the registry.
  void LoadConfig();
  // GetPrivateProfileStringA on the setup.ini path into the one shared buffer,
  // which it returns (a null default is the empty string).
  const char* GetIniString(const char* section, const char* key, const char* defaultValue);
  int GetIniInt(const char* section, const char* key, int defaultValue);
  // 1, and the path in out (kPathBufferSize bytes), when a file of the pattern
  // (a format with one %s for the drive) opens on a CD-ROM drive. After a
  // failed search out holds the last CD-ROM candidate tried, if any.
  int FindFileOnCdRom(char* out, const char* pattern);
  // The folder "save" (and its sub-folder when given) in the executable's
  // folder: 1 when it is a folder or was created; 0 after the message.
  int CreateSaveFolder(const char* subFolder);
  // The voice archive's path: beside the installed executable (install type
  // 1), or the first CV.PKA found on a CD-ROM drive (0).
  void LocateVoiceArchive();
  // Sets the NT flag (always the NT family here).
  void CheckOsVersion();

  CFilePath& GetExePath() { return m_ExePath; }
  CFilePath& GetInstallPath() { return m_InstallPath; }
  const std::string& GetInstalledName() const { return m_strInstalledName; }
  int GetInstallType() const { return m_nInstallType; }
  const char* GetVoiceArchivePath() const { return m_szVoiceArchivePath; }
  const char* GetSetupIniPath() const { return m_szSetupIniPath; }
  int GetNtFlag() const { return m_nNt; }
  // 1 when the installed executable is to be started instead (start-up then
  // ends without a failure).
  int GetRelaunchFlag() const { return m_nRelaunch; }
  int GetMode01() const { return m_nMode01; }

  // ---- Archives and screens -------------------------------------------------
  // CArc::Open on the picture, script or voice archive; each answers the
  // archive whether the open succeeded or not.
  CArc* OpenGrpArchive(const char* path, int queryDrive);
  CArc* OpenScrArchive(const char* path, int queryDrive);
  CArc* OpenVoiceArchive(const char* path, int queryDrive);
  void CloseVoiceArchive();
  CArc* GetGrpArchive() { return &m_GrpArchive; }
  CArc* GetScrArchive() { return &m_ScrArchive; }
  CArc* GetVoiceArchive() { return &m_VoiceArchive; }
  // The secondary 800 x 600 x 32 surface handed to the program modes.
  CBuffer* GetScreenBuffer() const { return m_pScreenBuffer; }
  // MulTable, with BlendTable kBlendTableOffset bytes after it.
  BYTE* GetMulTable() { return m_pFadeTables ? &m_pFadeTables->mul[0][0] : nullptr; }
  const FadeTables* GetFadeTables() const { return m_pFadeTables.get(); }

  void SetSaveAllowed(int flag) { m_nSaveAllowed = flag; }
  void SetLoadAllowed(int flag) { m_nLoadAllowed = flag; }
  int IsSaveAllowed() const { return m_nSaveAllowed; }
  int IsLoadAllowed() const { return m_nLoadAllowed; }

  // ---- Main loop ----------------------------------------------------------
  // The brand logo, then passes of PumpMessage, DispatchKeys and StepFrame
  // until the window is destroyed; then Term.
  virtual void Run();
  void Startup();
  // One window message and the pacing sleep; false once the quit flag is 1.
  bool PumpMessage();
  void DispatchKeys();
  // DispatchKeys without the Shift and Ctrl rows (runs while Ctrl is held).
  void DispatchKeysWhileCtrl();
  // Passes while the bit stays down; always 1.
  int WaitKeyRelease(DWORD bit, int dispatchOthers);
  void StepFrame();
  void OnWheel();
  bool AnyWindowShown();
  bool IsKeyDown(DWORD bit);
  // Greys (0) or enables (1) the screen-changing menu items around a mode.
  void EnableMenus(int enable);
  int AreMenusGreyed() const { return m_nMenusGreyed; }

  int GetFrameRepeat() const { return m_nFrameRepeat; }
  void SetFrameRepeat(int flag) { m_nFrameRepeat = flag; }
  void SetFrameAbort(int flag) { m_nFrameAbort = flag; }
  int IsFrameAborted() const { return m_nFrameAbort; }
  int IsQuitting() const { return m_nQuit; }
  int GetInFrame() const { return m_nInFrame; }
  DWORD GetLastTickTime() const { return m_dwLastTick; }
  void SetLastTickTime(DWORD t) { m_dwLastTick = t; }
  POINT GetCursorPoint() const { return m_ptCursor; }

  // ---- Scene words of the story screen ----------------------------------------
  // The scene-pending word (a recomposition is due) and the screen-fade word,
  // set by the interpreter's command lookup.
  void SetScenePending(int v) { m_nRecomposePending = v; }
  int GetScenePending() const { return m_nRecomposePending; }
  void SetScreenFade(int v) { m_nScreenFade = v; }
  int GetScreenFade() const { return m_nScreenFade; }
  int GetSceneHeld() const { return m_nSceneHeld; }
  void SetSceneHeld(int v) { m_nSceneHeld = v; }
  // Raster wave: state 0 off, 1 starting, 2 running, 3 stopping; its variant.
  int GetRasterState() const { return m_nRasterState; }
  void SetRasterState(int v) { m_nRasterState = v; }
  int GetRasterKind() const { return m_nRasterKind; }
  void SetRasterKind(int v) { m_nRasterKind = v; }
  // 1: already-read text is drawn in the read colour.
  int GetReadColorOption() const { return m_nReadColorOption; }
  void SetReadColorOption(int v) { m_nReadColorOption = v; }
  // The button a right click takes at a button wait (-1 none).
  int GetCancelButton() const { return m_nCancelButton; }
  void SetCancelButton(int n) { m_nCancelButton = n; }
  void ResetCancelButton() { m_nCancelButton = -1; }

  // ---- Window messages ----------------------------------------------------
  DWORD OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The quit confirmation: 0 when the window has been destroyed, 1 when the
  // close is swallowed.
  int ConfirmQuit(HWND window);
  // Hands CursorMove on and sets the check mark of item 115.
  void ApplyCursorMoveSetting();
  // Copies the Mode01 word into the global script variable Mode01.
  void SetMode01Var();
  // Moves the save screen's comment box out of the way of the menu bar.
  void MoveCommentBoxForMenu(int shown);

  // ---- Menu commands and greying (MenuCommands.cpp, MenuBar.cpp) -----------
  // A menu item's command; dropped while another command runs.
  void OnCommand(HWND window, UINT id, LPARAM lParam, UINT notify);
  // Item 113 after its confirmation; 1 when the title script was loaded.
  int ReturnToTitle(HWND window);
  void AbortForTitle();
  // Greys (0) or enables (1) items 113 and 117 (the backlog while it is open).
  void EnableTitleMenus(int enable);
  // Around a yes/no screen: restore 0 greys, 1 brings back what was in force.
  void EnableMenusForDialog(int restore);

  // ---- Shut-down ----------------------------------------------------------
  // The game systems' shut-down, then the game object's own blocks; a second
  // call finds nothing left to do.
  void Term();
  // Starts the installed executable when the relaunch flag is set.
  virtual void RelaunchInstalled();
  // Hands a web address or a document of the game folder to the desktop
  // (plat::ShellOpen); 1 when it was handed over, 0 after a message for
  // anything else. The parameters, folder and show command are not used:
  // programs are never started this way.
  int ShellOpen(const char* file, const char* parameters, const char* directory, int show);

 protected:
  // Seams for tests. The CD-ROM drive of a letter: 1 and the drive text
  // ("X:") when it is one; here never.
  virtual int CdRomDrive(char letter, std::string* drive);
  // A created (not yet made) buffer object for the secondary surface.
  virtual CBuffer* NewScreenBuffer();
  // Starts the installed program; true when it runs.
  virtual bool StartProgram(const char* path, const char* directory);

 private:
  void DispatchKeyTable(bool whileCtrl);
  void HandleKey(DWORD bit);
  int CreateScreenBuffer();

  HWND m_hWnd = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  // The three resource archives.
  CArc m_GrpArchive;
  CArc m_ScrArchive;
  CArc m_VoiceArchive;
  int m_nMenusGreyed = 0;
  int m_nSavedMenusGreyed = 0;
  int m_nTitleItemsGreyed = 0;
  int m_nSceneHeld = 0;
  int m_nRecomposePending = 0;
  CBuffer* m_pScreenBuffer = nullptr;
  CFilePath m_ExePath;
  CFilePath m_InstallPath;
  std::string m_strInstalledName;
  int m_nSaveAllowed = 0;
  int m_nLoadAllowed = 0;
  int m_nQuit = 0;
  int m_nFrameAbort = 0;
  int m_nFrameRepeat = 0;
  POINT m_ptCursor{0, 0};
  int m_nInFrame = 0;
  int m_nInstallType = 0;
  char m_szVoiceArchivePath[kPathBufferSize] = {};
  char m_szSetupIniPath[kPathBufferSize] = {};
  int m_nRelaunch = 0;
  DWORD m_dwLastTick = 0;
  // Scene words kept in a save slot's scene section.
  int m_nRasterState = 0;
  int m_nRasterKind = 0;
  int m_nReadColorOption = 1;
  int m_nCancelButton = -1;
  int m_nScreenFade = 0;
  int m_nMsgCellLoaded = 0;
  int m_nNameCellLoaded = 0;
  int m_nNt = 1;
  int m_nMsgModeOpen = 0;
  int m_nMode01 = 0;
  std::unique_ptr<FadeTables> m_pFadeTables;
  DWORD m_dwLastPump = 0;
  int m_nConfirmingQuit = 0;
  char m_szIniBuffer[kIniBufferSize] = {};
};

}  // namespace zel
