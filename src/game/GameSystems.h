// The game systems: the process-wide state the story engine runs on, made by
// the game start-up (InitGameSystems) and taken down by its shut-down
// (ShutdownGameSystems): the picture and script archives, the window's device
// context and the four screens, the display mode, the work buffers, the rule
// mask, the predefined script names, AlphaTable, the first script and the
// first frame procedure.
#pragma once

#include <cstddef>

#include "app/common.h"
#include "graphics/ImageRecord.h"

namespace zel {

class CArc;
class CZelBase;

// ---- Process-wide state, all null until InitGameSystems --------------------
extern CArc* GrpArchive;
extern CArc* ScrArchive;
// The main window's device context, kept for the program's life.
extern HDC MainWindowDC;
// Whole files are read into this block (kLoadBufferSize bytes) ...
extern BYTE* FileWorkBuffer;
// ... and packed pictures into this one (kPackedBufferSize bytes) before they
// are unpacked into their record.
extern BYTE* PackedFileBuffer;
// Two words: the rule wipe's record (an 800 x 600 one-byte plane and a
// palette), then the end marker.
extern CImageRecord** RuleMaskTable;
// 256 row pointers, row a holding v * a / 255.
extern BYTE** AlphaTable;

// ---- Start-up and shut-down ------------------------------------------------------
// Every step in order. 1 when the game can run; 0 after a message when a work
// buffer or a screen cannot be made (the caller then runs CZelBase::Term).
int InitGameSystems(CZelBase* game, HWND window, const char* voiceArchivePath, int installType);
// Saves the read marks and the settings, then frees everything InitGameSystems
// made, in order; each pointer becomes null. Nothing happens when the game
// systems are not running, so a second call does nothing.
void ShutdownGameSystems();
// True between a started InitGameSystems and its ShutdownGameSystems.
bool GameSystemsRunning();
// The game object the game systems serve (null when they are not running).
CZelBase* GameSystemsOwner();

// Allow or forbid the save and load screens: only while the script mode is 0.
void EnableSaveMenu();
void DisableSaveMenu();
void EnableLoadMenu();
void DisableLoadMenu();
// Pops the call stack down to its "top" node.
void UnwindCallStackToTop();

// ---- Blocks ----------------------------------------------------------------------
// Zero-filled blocks of the game systems, from the application's private heap.
void* AllocGameBlock(size_t bytes);
void FreeGameBlock(void* block);
// Tests: asked before every block; true makes that allocation fail, so that
// the failure of any one block can be provoked. Null: none fails.
using GameBlockFailure = bool (*)(size_t bytes);
void SetGameBlockFailure(GameBlockFailure failure);

// Failure messages of the game start-up (caption "ZEL").
extern const char kWorkMemoryFailed[];
extern const char kScreenFailed[];

}  // namespace zel
