// Small services of the game object: the name window and the two text cells it
// owns, writing a picture file out into save\bmp, shadowed text, a script
// variable by name and the Mode01 word. The game object's member functions of
// the same names forward here (one line each); so do the application's global
// access points for the name window and the cells.
#pragma once

#include "app/common.h"

namespace zel {

class CNameWnd;
class CTextCell;

// The objects the game object owns, registered at its start-up (null: none).
void SetZelNameParts(CNameWnd* nameWnd, CTextCell* msgCell, CTextCell* nameCell);
// The game object's start-up: makes the name window ("namewnd1.abm") and the
// message and name cells ("msgcell1.bmp", "namecell1.bmp"), each aimed at
// DisplayScreen, loads them (messages owned by window) and registers them.
// DestroyZelNameParts frees them again (shut-down).
void CreateZelNameParts(HWND window);
void DestroyZelNameParts();

// Name window and cells. Without a name window its size is 156 x 40; without a
// loaded name cell the name cell's size is the name window's (0 without one).
void SetNameWndTarget(BYTE* pixels, int width, int height, int bitCount);
void DrawNameWnd(int x, int y);
int GetNameWndWidth();
int GetNameWndHeight();
void SetMsgCellTarget(BYTE* pixels, int width, int height, int bitCount);
int BltMsgCell(int x, int y, const RECT* rect, int alpha);
int GetMsgCellWidth();
int GetMsgCellHeight();
void SetNameCellTarget(BYTE* pixels, int width, int height, int bitCount);
int BltNameCell(int x, int y, const RECT* rect, int alpha);
int GetNameCellWidth();
int GetNameCellHeight();

// Writes a picture file as found into "ProgramDir\save\bmp\NAME.EXT" (only the
// name and extension of fileName are used). An existing file is never touched.
// 1 when the file exists afterwards; a failed create or a short write (the
// partial file is removed) shows its message and gives 0.
int WriteBmpFile(const char* fileName, const BYTE* bytes, DWORD size);

// Text with its shadow (ShadowWord) in TextColor onto a layer: 0 SettledScreen,
// 1 ComposeScreen, 2 SceneScreen, any other DisplayScreen.
void DrawShadowText(const char* text, int x, int y, int layer);

// A variable of GlobalVarList (listKind 1) or ScriptVarList, names compared
// ignoring case: a string's text; an integer stores its value in *intOut and
// gives null; anything else (or nothing) gives null with *intOut 0.
const char* FindScriptVar(const char* name, int listKind, int32_t* intOut);
// The global integer Mode01 := mode01, through the body of the global command.
void SetMode01Var(int mode01);
// The read-mark writer asks it; nothing sets its word, so the marks are always written.
int IsReadMarkSaveOff();

}  // namespace zel
