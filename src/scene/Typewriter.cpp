/*
 * Types the expanded message into the current window, one unit per call or, while skipping, many
 * units in one call. RunMessageTypewriter checks the pace and the two text positions, then lets
 * TypeUnit choose a handler for the byte at the cursor. Handlers move the cursor, copy finished
 * chunks to the message log and set PendingState, SkipMode and FramePhase. Their result, together
 * with SkipMode and PendingState, decides whether the loop goes on. Changed areas gather in one
 * dirty rectangle object, flushed once at the end.
 */
#include "scene/Typewriter.h"

#include <cstring>

#include "app/AppBase.h"
#include "app/CDirtyRect.h"
#include "graphics/SpriteLayer.h"
#include "savedata/ReadMarks.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/LineBreak.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "scene/SceneLinks.h"
#include "script/ScriptFault.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {

namespace {

const char kNoVoiceVariable[] = "cvコマンドが未使用です。";

constexpr int kVoiceNameMax = 16;

// Milliseconds between characters at TextSpeed 0, 1, 2.
constexpr DWORD kCharDelay[3] = {90, 45, 16};

bool IsEscapeByte(char c) { return c == '\\' || c == '@'; }

// State of one step. cursor and start are references to the root frame's fields, so every advance
// survives into the next call without being written back.
struct Typing {
  CMsgWindowRecord* w;
  CDirtyRect dirty;
  char*& cursor;
  char*& start;
};

// The wait icon goes after the text, or to the start of the next line when the
// line is full.
void PlaceIconAfterText(CMsgWindowRecord* w, CImageRecord* icon) {
  // Example: with 20 columns and cColumn 20 the icon goes to the left origin, one line height
  // further down.
  if (w->cColumn < w->cColumns) {
    icon->sX = w->sCursorX;
    icon->sY = w->sCursorY;
  } else {
    icon->sX = w->sOriginX;
    icon->sY = static_cast<SHORT>(w->sCursorY + LineHeight(w));
  }
}

void AddWindowArea(Typing& t) {
  int aw, ah;
  WindowArea(t.w, &aw, &ah);
  t.dirty.Add(t.w->sX, t.w->sY, t.w->sX, t.w->sY, aw, ah);
}

// The typed chunk from the text start to the cursor goes onto the page.
void LogChunk(Typing& t) {
  // The text start is not moved here. Each caller sets it afterwards, or the same chunk would be
  // logged again.
  if (t.cursor > t.start) AppendMessageText(t.start, size_t(t.cursor - t.start));
}

// \c: the voice whose file is the "cv" variable's text followed by the name.
// false when the step ends here (no "cv" variable).
bool StartVoice(Typing& t) {
  t.cursor += 2;
  CScriptNode* cv = FindNode("cv", &ScriptVarList);
  if (!cv) {
    ScriptFault(kCapDebug, kNoVoiceVariable);
    return false;
  }
  char name[kVoiceNameMax + 1];
  int n = 0;
  // At most 16 bytes are taken as the name; the cursor advances with each one, so it ends up
  // behind the name even when no voice is played.
  while (n < kVoiceNameMax) {
    const char c = *t.cursor;
    if (!c || IsSjisLeadByte(static_cast<unsigned char>(c)) || IsEscapeByte(c) || c == '[') break;
    name[n++] = c;
    ++t.cursor;
  }
  name[n] = 0;
  // A voice name stays inside the voice folder.
  if (std::strchr(name, '/') || std::strstr(name, "..")) return true;
  char file[320];
  const char* prefix = NodeText(cv);
  // Prefix and name together may have at most 319 bytes, which leaves one byte of the 320 for the
  // terminator.
  if (std::strlen(prefix) + size_t(n) >= sizeof file) return true;
  std::strcpy(file, prefix);
  std::strcat(file, name);
  if ((SkipMode == SKIP_NORMAL || SkipMode == SKIP_MESSAGE) && SystemSettings.TextSpeed < 4)
    Scene().PlayVoice(file);
  return true;
}

enum StepResult { UNIT_DONE, STEP_ENDS };

StepResult PageBreak(Typing& t) {
  RemoveGraphicCommand(0);
  // In the remaining skip modes nobody is asked to click: the clearing of the window is queued and
  // the step ends.
  if (SkipMode != SKIP_FORBIDDEN && SkipMode != SKIP_NORMAL && SkipMode != SKIP_MESSAGE) {
    t.cursor += 2;
    SetGraphicCommand(GC_CLEAR_WINDOW, CurrentWindow);
    FramePhase = 0;
    return STEP_ENDS;
  }
  if (t.w->nPageIconFollows == -1) PlaceIconAfterText(t.w, &t.w->pageIcon);
  WaitIconStart = 0;
  PendingState = PND_FPROMPT;
  Scene().EnableSaveMenu();
  Scene().EnableLoadMenu();
  t.cursor += 2;
  LogChunk(t);
  t.start = TextOutBuffer;
  MarkCurrentLineRead();
  FramePhase = 0;
  return STEP_ENDS;
}

// Unlike a page break, typing later goes on in the same text, so the start moves up to the cursor
// rather than back to the buffer. The result is UNIT_DONE; it is PND_PROMPT that stops the
// caller's loop, and in the modes that set no prompt typing can run on past the wait.
StepResult ClickWait(Typing& t) {
  if (SkipMode == SKIP_FORBIDDEN || SkipMode == SKIP_NORMAL) {
    PlaceIconAfterText(t.w, &t.w->clickIcon);
    WaitIconStart = 0;
    PendingState = PND_PROMPT;
    AddWindowArea(t);
  }
  t.cursor += 2;
  LogChunk(t);
  t.start = t.cursor;
  FramePhase = 0;
  return UNIT_DONE;
}

// Ends the message with ContinueFlag set and no pending prompt, and takes command 0 out of the
// graphic queue.
StepResult NoPromptEnd(Typing& t) {
  t.cursor += 2;
  LogChunk(t);
  t.start = TextOutBuffer;
  MarkCurrentLineRead();
  ContinueFlag = 1;
  PendingState = PND_NONE;
  RemoveGraphicCommand(0);
  FramePhase = 0;
  return STEP_ENDS;
}

// The end of the text.
StepResult EndOfText(Typing& t) {
  if (t.cursor == TextOutBuffer) {
    // Nothing to type: the message ends without a prompt, so that the script
    // does not wait for a text that never comes.
    PendingState = PND_NONE;
    FramePhase = 0;
    return STEP_ENDS;
  }
  LogChunk(t);
  // The log receives the two characters '\' and 'n', not a line feed byte, as the end mark of this
  // message.
  AppendMessageTextZ("\\n");
  t.start = TextOutBuffer;
  MarkCurrentLineRead();
  // The icon is placed before the new line, because WindowNewLine changes the position it is
  // computed from.
  PlaceIconAfterText(t.w, &t.w->clickIcon);
  WindowNewLine(t.w);
  if (SkipMode == SKIP_CTRL || SkipMode == SKIP_TO_CHOICE || SystemSettings.TextSpeed == 4) {
    PendingState = PND_NONE;
    FramePhase = 0;
    return STEP_ENDS;
  }
  WaitIconStart = 0;
  PendingState = PND_PROMPT;
  // Ends a SKIP_MESSAGE run with its message, so that the next one starts at the normal pace.
  SkipMode = SKIP_NORMAL;
  AddWindowArea(t);
  FramePhase = 0;
  return STEP_ENDS;
}

void NamePlate(Typing& t) {
  ++t.cursor;
  PrintWindowString(t.w, NamePlateBuffer, &t.dirty, 1, HasFramePicture(t.w) ? 1 : 0);
  // Whole characters: a second byte 0x5D is not the closing bracket.
  while (*t.cursor && *t.cursor != ']') t.cursor += SjisCharLen(t.cursor);
  if (*t.cursor == ']') ++t.cursor;
  t.w->cColumn = 0;
  t.w->cLine = 0;
  t.w->sCursorX = t.w->sOriginX;
  t.w->sCursorY = static_cast<SHORT>(t.w->sCursorY + LineHeight(t.w));
}

void Character(Typing& t) {
  CMsgWindowRecord* w = t.w;
  const int len = GlyphUnitLength(t.cursor);
  DrawGlyph(w, t.cursor);
  if (len == 2) {
    const unsigned code =
        unsigned(static_cast<unsigned char>(t.cursor[0])) << 8 | static_cast<unsigned char>(t.cursor[1]);
    if (code == 0x8175 || code == 0x8177 || code == 0x8169) {
      ++BracketDepth;
    } else if (code == 0x8176 || code == 0x8178 || code == 0x816A) {
      // The name is dropped once the outermost bracket closes. From depth 0, two nested pairs give
      // 1, 2, 1, 0, and the buffer is emptied at the last step.
      if (--BracketDepth < 1) NamePlateBuffer[0] = 0;
    }
  }
  // The area must be added before the cursor moves on, as it describes the cell just drawn. Window
  // position plus cursor gives screen coordinates.
  t.dirty.Add(w->sX + w->sCursorX, w->sY + w->sCursorY, w->sX + w->sCursorX, w->sY + w->sCursorY,
              CharPitch(w), LineHeight(w));
  t.cursor += len;
  w->sCursorX = static_cast<SHORT>(w->sCursorX + CharPitch(w));
  w->cColumn = static_cast<signed char>(w->cColumn + 1);
  // The text cursor is already past the drawn character here, so the break test sees the one that
  // follows.
  if (NeedsLineBreak(w->cColumn, w->cColumns, t.cursor)) WindowNewLine(w);
}

// One unit of text at the cursor.
StepResult TypeUnit(Typing& t) {
  const char c = *t.cursor;
  if (c == 0) return EndOfText(t);
  if (IsEscapeByte(c)) {
    const char e = t.cursor[1];
    switch (e) {
      case 'c':
      case 'C':
        return StartVoice(t) ? UNIT_DONE : STEP_ENDS;
      case 'f':
      case 'F':
        return PageBreak(t);
      case 'n':
      case 'N':
        WindowNewLine(t.w);
        t.cursor += 2;
        return UNIT_DONE;
      case 'p':
      case 'P':
        return ClickWait(t);
      case 'i':
      case 'I':
        return NoPromptEnd(t);
      default:
        if (e >= '0' && e <= '9') {
          Character(t);
        } else {
          // The byte after it is then handled as ordinary text by the next unit.
          ++t.cursor;  // only the escape byte is passed over
        }
        return UNIT_DONE;
    }
  }
  if (c == '[') {
    NamePlate(t);
    return UNIT_DONE;
  }
  Character(t);
  return UNIT_DONE;
}

bool InTextOut(const char* p) { return p && p >= TextOutBuffer && p < TextOutBuffer + kTextOutSize; }

}  // namespace

void RunMessageTypewriter() {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w || !TextOutBuffer) return;
  if (w->cVisible == 0) {
    w->cVisible = 1;
    DrawMsgWindow(w, 1, 1);
  }
  if (SkipMode == SKIP_NORMAL) {
    const DWORD now = GetApp()->GetTime();
    const int speed = SystemSettings.TextSpeed;
    // At TextSpeed 1 a call 30 ms after the last character returns at once, and one after 45 ms
    // types. The unsigned difference stays right when the clock wraps. Other speeds have no delay.
    if (speed >= 0 && speed <= 2 && now - LastCharTime < kCharDelay[speed]) return;
    if (speed == 3) SkipMode = SKIP_MESSAGE;
    LastCharTime = now;
  }

  CScriptFrame& root = RootScriptFrame;
  if (!InTextOut(root.m_pTextCursor)) root.m_pTextCursor = TextOutBuffer;
  // The start may not lie behind the cursor, since the chunk to log is the span from start to
  // cursor.
  if (!InTextOut(root.m_pTextStart) || root.m_pTextStart > root.m_pTextCursor)
    root.m_pTextStart = TextOutBuffer;
  Typing t{w, CDirtyRect(), root.m_pTextCursor, root.m_pTextStart};
  AddWindowArea(t);

  // In normal mode the loop ends after one unit; the three skip modes repeat until a handler ends
  // the step, a prompt is set or unread text stops the skip.
  while (PendingState != PND_PROMPT) {
    if (TypeUnit(t) == STEP_ENDS) break;
    if (SkipMode != SKIP_MESSAGE && SkipMode != SKIP_CTRL && SkipMode != SKIP_TO_CHOICE) break;
    if (SystemSettings.SkipReadOnly == 1 && !IsCurrentLineRead()) {
      // Skipping read text only: unread text stops the skip.
      if (SkipMode == SKIP_TO_CHOICE) {
        // This skip is ended by posting its menu command, whereas the Ctrl skip is ended by
        // resetting SkipMode directly.
        Scene().PostMainWindowMessage(WM_COMMAND, kSkipToChoiceMenuItem, 0);
        break;
      }
      if (SkipMode == SKIP_CTRL) {
        SkipMode = SKIP_NORMAL;
        break;
      }
    }
  }
  t.dirty.Flush();
}

}  // namespace zel
