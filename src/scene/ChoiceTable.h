// The text choices of a selection and the result register: the fifteen choice
// slots the interpreter lays out for a choice block, how many of them the open
// selection uses, the highlighted one, and reg, where a choice taken or a set
// button clicked becomes a value for the script.
//
// A selection lives from the choice block (ShowChoices, PND_SLCT) until a click
// takes one (OnChoiceClick); hover, Up and Down only move the highlight.
#pragma once

#include "app/common.h"
#include "script/ScenePresentHooks.h"  // kChoiceSlots, kChoiceLabelSize, ScriptChoice

namespace zel {

struct CMsgWindowRecord;
struct SceneLinks;

// One text choice. x and y are relative to the current window; width and
// height give its rectangle. The save slot keeps x, y, width, height and label.
struct CChoiceItem {
  int16_t x, y;
  int16_t width, height;
  int32_t state[2];  // always 0
  char label[kChoiceLabelSize];
};

// The grey of every choice but the highlighted one (COLORREF).
constexpr COLORREF kChoiceGrey = 0xC0C0C0;

// The fifteen slots; the table ends after the last one.
extern CChoiceItem ChoiceTable[kChoiceSlots];
// How many slots the open selection uses. Walks never go past the table,
// whatever this word holds.
extern int32_t ChoiceCount;
// The highlighted choice; -1 none.
extern int32_t ChoiceHighlight;
// 1 (the start value): a restored selection draws its choices as text in the
// window; the scene transitions read it.
extern int32_t TextChoiceFlag;

// Every slot emptied, no selection, no highlight, the text-choice flag 1.
void ResetChoiceTable();

// ChoiceCount cut to the slots (0 to 15); the number the walks use.
int UsedChoiceCount();
// Slot i of the open selection (0 <= i < UsedChoiceCount()), or null.
CChoiceItem* GetChoiceItem(int i);

// For the slot restore: the count is bounded by the table (0 to 15, what it
// stores is returned), a slot outside it is refused (0), and a label is cut at
// a character boundary to fit.
int SetChoiceCount(int32_t count);
int SetChoiceItem(int i, int x, int y, int width, int height, const char* label);

// Choice i's rectangle on the screen, inclusive (window x + choice x to that
// + width - 1, likewise in y); false when there is no such choice.
bool GetChoiceScreenRect(const CMsgWindowRecord* w, int i, RECT* out);
// The first choice whose rectangle holds the point; -1 none.
int FindChoiceAt(const CMsgWindowRecord* w, int x, int y);

// reg (the first node of ScriptVarList) becomes the integer n, whatever it held.
void SetSelectResult(int32_t n);

// The choice block the interpreter laid out: the fifteen slots are copied,
// ChoiceCount := count (bounded), no highlight; the choices are drawn over the
// current window (DrawChoiceList(1, 1, ComposeScreen, window)), the window is
// presented and the cursor glides to the first choice.
void ShowChoices(const ScriptChoice* slots, int count);

// Draws the open selection over the window: the window is shown first when the
// player had hidden it (DrawMsgWindow from layer); each label is laid out at
// its slot, the highlighted one in TextColor, the others in grey. TextColor is
// the same afterwards; nothing is presented. The source pixels are not read.
void DrawChoiceList(int layer, int present, BYTE* source, CMsgWindowRecord* window);
// Moves the highlight from old to new (either may be -1): each rectangle gets
// its clean background (ComposeScreen, and the frame picture over it) and its
// label again, old in grey, new in TextColor; both are presented. The new
// rectangle (absolute, inclusive) goes into out when one is given.
void MoveChoiceHighlight(CMsgWindowRecord* window, int oldChoice, int newChoice, RECT* out);

// Glides the cursor to the first choice: (window x + choice x + 4, window y +
// choice y + height - 5).
void MoveCursorToFirstChoice();
// At PND_SLCT, MoveCursorToFirstChoice (after a screen or the backlog).
void RestoreChoiceCursor();

// After the release at PND_SLCT: when the cursor lies in the highlighted
// choice, it is taken (reg := its index, logged in the backlog, the window
// cleared, the wait ended). 1 when no choice was highlighted, else 0.
int OnChoiceClick(int window);
// Up (up true) or Down at PND_SLCT: the highlight moves one choice (from none
// to the first; never past the first or the last) and the cursor jumps to it.
void MoveChoiceByKey(CMsgWindowRecord* window, bool up);

// Points the choice slot of the interpreter's hand-off (ShowChoices) and of the
// message windows' links (DrawChoiceList) at these functions.
void FillChoicePresentHooks(ScenePresentHooks* hooks);
void FillChoiceSceneLinks(SceneLinks* links);
// Installs both into the tables in use (the other entries stay as they are).
void InstallChoiceHooks();

}  // namespace zel
