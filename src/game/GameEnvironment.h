// The process environment of the game: the program folder, the desktop and
// window metrics, the title and version words, and the start-up step that fills
// them and loads the settings, the global variables and the read marks.
#pragma once

#include "app/common.h"

namespace zel {

constexpr size_t kProgramDirSize = 1024;

// The executable's folder, without a trailing separator (CP932).
extern char ProgramDir[kProgramDirSize];
extern int ScreenWidth;  // the desktop size
extern int ScreenHeight;
extern int WindowWidth;   // 800 + 2 x SM_CXFIXEDFRAME
extern int WindowHeight;  // 600 + SM_CYCAPTION + 2 x SM_CYFIXEDFRAME
extern int MenuHeight;    // SM_CYMENU
extern char GameTitle[64];
extern char EngineVersion[16];

// Takes the screen metrics again (ScreenWidth, ScreenHeight, WindowWidth,
// WindowHeight, MenuHeight).
void ReadScreenMetrics();

// Fills the words above; refuses a desktop of 8 bits per pixel (message, 0,
// nothing loaded); then loads system.dat, global.dat and readal.dat and builds
// the menu bar. 1 when the environment is usable.
int InitEnvironment(HWND window, HINSTANCE instance);

// The folder part of a CP932 path: everything before its last separator ('\'
// or '/', never the trail byte of a double-byte character); "" without one.
void CopyFolderOfPath(const char* path, char* out, size_t size);

}  // namespace zel
