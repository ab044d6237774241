/*
 * Turns a script's message line into display text in a bounded buffer, walking it one character or
 * escape at a time. ExpandMessageText drives the walk, ReadSpeakerName takes over inside brackets,
 * VariableText looks up inserted text, and ExpandOut does the bounded writing. The walk goes on
 * when the output is full, so the name, the count and the hooks still cover the rest of the line.
 * ExpandMessageLine uses the same walk to rebuild the text at the root frame's cursor.
 */
#include "scene/TextExpand.h"

#include <cstring>
#include <string>

#include "scene/MessageText.h"
#include "script/ScriptLexer.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {

namespace {

bool IsEscape(char c) { return c == '\\' || c == '@'; }

// Writes whole characters into the output, keeping `reserve` bytes before the end.
class ExpandOut {
 public:
  // With capacity 10 and reserve 2, m_end is out + 7: seven bytes of text at most, then two
  // reserved bytes and the terminator. When capacity does not exceed reserve, m_end equals out and
  // no text fits, only the terminator.
  ExpandOut(char* out, size_t capacity, size_t reserve)
      : m_begin(out), m_p(out), m_end(out + (capacity > reserve ? capacity - reserve : 1) - 1) {}
  // A piece goes in whole or not at all. After the first one that does not fit, later ones are
  // dropped too, even shorter ones, so the output stays an unbroken beginning of the text.
  void Put(const char* bytes, size_t n) {
    if (m_cut) return;
    if (size_t(m_end - m_p) < n) {
      m_cut = true;
      return;
    }
    std::memcpy(m_p, bytes, n);
    m_p += n;
  }
  void PutText(const char* text) {
    while (*text && !m_cut) {
      size_t n = size_t(SjisCharLen(text));
      Put(text, n);
      text += n;
    }
  }
  void Finish() { *m_p = 0; }
  bool Cut() const { return m_cut; }
  char* End() { return m_p; }
  size_t Length() const { return size_t(m_p - m_begin); }

 private:
  char* m_begin;
  char* m_p;
  char* m_end;  // last byte usable for text; the terminator goes at or before it
  bool m_cut = false;
};

// The frame's variables hide those of the same name in ScriptVarList. A variable that is missing
// or not a string yields empty text.
const char* VariableText(CScriptNode** frameVars, const char* name) {
  CScriptNode* var = frameVars ? FindNode(name, frameVars) : nullptr;
  if (!var) var = FindNode(name, &ScriptVarList);
  return var && var->m_cType == NODE_STRING ? NodeText(var) : "";
}

// The name after '['; literal characters also go to the output when keep is set.
// The cursor is left after the ']' (or at the end of the text without one).
void ReadSpeakerName(const char** cursor, CScriptNode** frameVars, bool keep, ExpandOut* out,
                     std::string* name) {
  const char* p = *cursor;
  while (*p && *p != ']') {
    size_t n = size_t(SjisCharLen(p));
    if (n == 1 && IsEscape(*p)) {
      // An escape byte right before ']' or the end is skipped alone; taking two bytes would step
      // over the closing bracket or the terminator.
      if (!p[1] || p[1] == ']') {
        ++p;
        continue;
      }
      // Inside a name the letter after the escape byte is not examined: whatever it is, an
      // identifier is read after it.
      p += 2;
      char ident[kTokenSize];
      ReadIdentifier(&p, ident);
      *name += VariableText(frameVars, ident);
      continue;
    }
    name->append(p, n);
    if (keep) out->Put(p, n);
    p += n;
  }
  if (*p == ']') {
    if (keep) out->Put("]", 1);
    ++p;
  }
  *cursor = p;
}

}  // namespace

void ExpandMessageText(const char* line, int mode, CScriptNode** frameVars, bool pageBreak, char* out,
                       size_t capacity, char* namePlate, MessageExpandResult* result,
                       const MessageExpandHooks* hooks) {
  *result = MessageExpandResult{};
  if (capacity == 0) return;
  const bool script = mode == EXPAND_SCRIPT_LINE;
  // The script-line variant keeps the two bytes free even when pageBreak is false. Below 3 bytes,
  // "\f" and its terminator could not fit, so neither room nor break is provided.
  const bool roomForBreak = script && capacity >= 3;
  const bool addBreak = roomForBreak && pageBreak;
  ExpandOut o(out, capacity, roomForBreak ? 2 : 0);
  const char* p = line;
  bool ended = false;
  while (*p && !ended) {
    size_t n = size_t(SjisCharLen(p));
    // Two-byte characters are taken first because their second byte can equal '\', '@' or '[';
    // testing single bytes first would split them.
    if (n == 2) {
      o.Put(p, 2);
      p += 2;
      ++result->charCount;
      continue;
    }
    const char c = *p;
    if (c == '[') {
      ++p;
      if (script) {
        o.Put("[", 1);
        if (hooks && hooks->onNameStart) hooks->onNameStart(hooks->context);
      }
      std::string name;
      ReadSpeakerName(&p, frameVars, script, &o, &name);
      result->hasName = true;
      const bool cut = namePlate && !CopyTextBounded(namePlate, kNamePlateSize, name.c_str());
      if (cut) result->nameCut = true;
      if (script && hooks && hooks->onName) hooks->onName(hooks->context, name.c_str(), cut);
      continue;
    }
    if (!IsEscape(c)) {
      o.Put(p++, 1);
      continue;
    }
    const char e = p[1];
    switch (e) {
      case 'c':
      case 'C':
        o.Put(p, 2);
        p += 2;
        // The voice name is copied without being counted. In "\cab12[" the bytes "ab12" follow the
        // escape, and '[' is left for the next round.
        while (*p && !IsSjisLeadByte(static_cast<unsigned char>(*p)) && *p != '[' && !IsEscape(*p))
          o.Put(p++, 1);
        break;
      case 'n':
      case 'N':
        o.Put(p, 2);
        p += 2;
        if (script && hooks && hooks->onNewLine) hooks->onNewLine(hooks->context);
        break;
      case 'p':
      case 'P':
        o.Put(p, 2);
        p += 2;
        break;
      case 's':
      case 'S': {
        p += 2;
        char ident[kTokenSize];
        ReadIdentifier(&p, ident);
        // The inserted text goes straight to the output, so escapes or brackets in it are not
        // expanded here, and its characters do not add to charCount.
        o.PutText(VariableText(frameVars, ident));
        break;
      }
      case 'f':
      case 'F':
      case 'i':
      case 'I':
        o.Put(p, 2);
        p += 2;
        ended = true;
        break;
      default:
        if (e >= '0' && e <= '9') {
          o.Put(p, 2);
          p += 2;
          ++result->charCount;
        } else {
          ended = true;  // an escape without a meaning ends the text before it
        }
        break;
    }
  }
  result->textCut = o.Cut();
  if (addBreak) {
    // The room was kept: the two characters and the terminator always fit.
    std::memcpy(o.End(), "\\f", 3);
    // The copy above wrote three bytes, but length leaves out the terminator.
    result->length = o.Length() + 2;
  } else {
    o.Finish();
    result->length = o.Length();
  }
  if (!script) result->charCount = 0;
}

void ExpandMessageLine(const char* lineText) {
  if (!TextOutBuffer) return;
  char* at = RootScriptFrame.m_pTextCursor;
  // A cursor that is null or outside the buffer falls back to the start. This must precede the
  // capacity, which is the distance from the cursor to the buffer's end.
  if (!at || at < TextOutBuffer || at >= TextOutBuffer + kTextOutSize) at = TextOutBuffer;
  size_t capacity = size_t(TextOutBuffer + kTextOutSize - at);
  if (!lineText || !IsMessageLine(lineText)) {
    *at = 0;
  } else {
    MessageExpandResult r;
    char plate[kNamePlateSize];
    ExpandMessageText(lineText, EXPAND_RESTORE, nullptr, false, at, capacity, plate, &r);
    // The plate is expanded into a local array and handed over only when a name was read, since
    // the array is not filled otherwise.
    if (r.hasName) SetNamePlate(plate);
  }
  RootScriptFrame.m_pTextCursor = TextOutBuffer;
}

}  // namespace zel
