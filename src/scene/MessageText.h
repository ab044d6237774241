// The message text's process-wide state: the page as typed, the speaker name,
// the font colours set by fnt, the bracket depth, the continue flag of the \i
// escape and the typewriter's clock.
#pragma once

#include "app/common.h"

namespace zel {

constexpr size_t kMessageTextSize = 65536;  // a page holds kMessageTextSize - 1 bytes
constexpr size_t kNamePlateSize = 32;       // at most 31 bytes and the terminator

// The colour of text that was read before (COLORREF: red 0xA0, green 0xE2, blue 0xD0).
constexpr COLORREF ReadTextColor = 0xD0E2A0;

// The text of the current page as typed: escapes kept, every finished chunk
// followed by the two characters \n. Null until InitMessageTextBuffer.
extern char* MessageTextBuffer;
// The speaker name of the current message.
extern char NamePlateBuffer[kNamePlateSize];
// Message text colour (COLORREF) and shadow word (bits 24-31 the offset in
// pixels, 0 none; bits 0-23 the shadow colour), both set by fnt; defined with
// the words the script commands set (scene/SceneWords.cpp).
extern COLORREF TextColor;
extern uint32_t ShadowWord;
// Opening brackets typed minus closing ones.
extern int32_t BracketDepth;
// 1 after \i: the next text line shows the page again before typing.
extern int32_t ContinueFlag;
// Clock time of the last typed step.
extern uint32_t LastCharTime;

inline int ShadowOffset() { return int(ShadowWord >> 24); }
inline COLORREF ShadowColor() { return ShadowWord & 0xFFFFFF; }

// Makes the zero-filled page block (once); 0 when memory runs out.
int InitMessageTextBuffer();
void FreeMessageTextBuffer();
// Empties the page.
void ClearMessageText();
// Appends n bytes of text to the page, cut at a character boundary when the
// page is full (reported once per page). 1 when everything fitted.
int AppendMessageText(const char* text, size_t n);
int AppendMessageTextZ(const char* text);
size_t MessageTextLength();
// NamePlateBuffer := name, cut at a character boundary.
void SetNamePlate(const char* name);

}  // namespace zel
