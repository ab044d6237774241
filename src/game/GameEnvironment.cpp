/*
 * Prepares the process-wide values that later start-up steps read, then loads the saved data and
 * builds the menu bar. The order matters: the folder is found before the files are loaded from it,
 * and the screen is measured before its size goes into the settings' defaults environment.
 */
#include "game/GameEnvironment.h"

#include <cstring>

#include "app/DebugTrace.h"
#include "game/MenuBar.h"
#include "game/ZelBase.h"
#include "graphics/AntiFont.h"
#include "platform/display.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "platform/window.h"
#include "savedata/GlobalVars.h"
#include "savedata/ReadMarks.h"
#include "savedata/SystemSettings.h"

namespace zel {

char ProgramDir[kProgramDirSize] = {};
int ScreenWidth = 0;
int ScreenHeight = 0;
int WindowWidth = 0;
int WindowHeight = 0;
int MenuHeight = 0;
char GameTitle[64] = {};
char EngineVersion[16] = {};

namespace {
const char kDepthRefused[] = "65536色以上のカラーモードでお楽しみ下さい。";
const char kDepthCaption[] = "中止";
}  // namespace

void CopyFolderOfPath(const char* path, char* out, size_t size) {
  if (!out || !size) return;
  out[0] = 0;
  if (!path) return;
  size_t cut = 0;
  bool found = false;
  for (size_t i = 0; path[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    // The second byte of a double-byte character can equal a backslash, so the pair is skipped
    // whole. The look ahead keeps a lone lead byte at the end from carrying the scan past the NUL.
    if (IsSjisLead(c) && path[i + 1]) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') {
      cut = i;
      found = true;
    }
  }
  if (!found) return;
  // "C:\game\a.exe" gives cut 7 and the result "C:\game"; with size 4 it is shortened to "C:".
  if (cut >= size) cut = size - 1;
  std::memcpy(out, path, cut);
  out[cut] = 0;
}

void ReadScreenMetrics() {
  ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The frame and caption are added around an 800 x 600 client area; the menu's height is kept
  // apart and not included.
  WindowWidth = 800 + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
  WindowHeight = 600 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
  MenuHeight = GetSystemMetrics(SM_CYMENU);
}

int InitEnvironment(HWND window, HINSTANCE instance) {
  DebugLogInit();
  DebugLog("Get path.");
  char module[kProgramDirSize];
  GetModuleFileNameA(nullptr, module, sizeof module);
  CopyFolderOfPath(module, ProgramDir, sizeof ProgramDir);
  ReadScreenMetrics();
  std::strcpy(GameTitle, "Velmori");
  std::strcpy(EngineVersion, "ZEL5");
  HDC screen = GetDC(nullptr);
  int depth = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  if (depth == 8) {
    MessageBoxA(nullptr, kDepthRefused, kDepthCaption, MB_OK);
    return 0;
  }
  SystemSettingsEnv env{ScreenWidth, ScreenHeight, vsGetFontCellWidth()};
  LoadSystemSettings(ProgramDir, env);
  LoadGlobalVars(ProgramDir);
  LoadReadMarks(ProgramDir);
  // A failure here comes after the settings, variables and marks have been loaded, and they stay
  // loaded.
  if (!BuildMenuBar(window, instance)) return 0;
  FramePhase = 0;
  return 1;
}

}  // namespace zel
