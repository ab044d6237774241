#include "script/ScriptLineReader.h"

#include <cstring>

#include "script/ScriptFault.h"
#include "script/ScriptLexer.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {
namespace {

bool AtLineEnd(const char* p) { return p[0] == '\r' && p[1] == '\n'; }

// Skips the rest of the physical line and its CR LF.
void SkipPhysicalLine(const char** p) {
  SkipToLineEnd(p);
  if (AtLineEnd(*p)) *p += 2;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class LineReader {
 public:
  LineReader(char* line, const char* p) : m_pLine(line), m_p(p) {}

  const char* Cursor() const { return m_p; }

  void Read() {
    unsigned char c = static_cast<unsigned char>(*m_p);
    if (IsMessageLine(m_p))
      ReadText();
    else if (IsIdentChar(char(c)) || std::strchr("^:$%!>", c))
      ReadStatement();
    else if (c == '/')
      ReadChoices();
    else
      SkipPhysicalLine(&m_p);  // any other first character: an empty line
    m_pLine[m_nLen] = 0;
  }

 private:
  // Appends len bytes; when they do not fit the line is full and nothing is added.
  bool Put(const char* s, size_t len) {
    if (m_bFull) return false;
    if (m_nLen + len > kScriptLineSize - 1) {
      m_bFull = true;
      m_pLine[m_nLen] = 0;
      ScriptFaultF(kCapDebug, "1行の長さが%dバイトを超えています。超えた部分は捨てられます。",
                   int(kScriptLineSize - 1));
      return false;
    }
    std::memcpy(m_pLine + m_nLen, s, len);
    m_nLen += len;
    return true;
  }
  // Copies the character at the cursor and moves past it.
  bool PutChar() {
    int len = SjisCharLen(m_p);
    if (!Put(m_p, size_t(len))) return false;
    m_p += len;
    return true;
  }
  void ShowSoFar(const char* caption) {
    m_pLine[m_nLen] = 0;
    ScriptFault(caption, m_pLine);
  }

  void ReadStatement() {
    while (*m_p) {
      if (AtLineEnd(m_p)) {
        m_p += 2;
        return;
      }
      if (*m_p == '#') break;
      if (IsBlank(*m_p)) {
        ++m_p;
        continue;
      }
      if (!PutChar()) break;
    }
    SkipPhysicalLine(&m_p);
  }

  void ReadChoices() {
    PutChar();  // the opening '/'
    SkipBlanks(&m_p);
    while (*m_p) {
      if (AtLineEnd(m_p)) {
        m_p += 2;  // a block may span lines; line ends are not stored
      } else if (*m_p == '#') {
        SkipToLineEnd(&m_p);
      } else if (*m_p == '/') {
        if (!PutChar()) break;
        if (*m_p == '/') {  // "//" ends the block and the rest of its line
          PutChar();
          break;
        }
      } else if (SjisCharLen(m_p) == 2) {
        if (!PutChar()) break;
      } else {
        ++m_p;  // only double-byte characters are kept
      }
      SkipBlanks(&m_p);
    }
    SkipPhysicalLine(&m_p);
  }

  // '[' ... ']': the speaker name. Returns false when the logical line ends.
  bool ReadName() {
    PutChar();  // '['
    while (*m_p != ']') {
      if (!*m_p || *m_p == '\r' || *m_p == '\n') {
        ScriptFault(kCapDebug, "名前表示指定が不正です。");
        if (AtLineEnd(m_p))
          m_p += 2;
        else if (*m_p)
          ++m_p;
        return false;
      }
      if (!PutChar()) return false;
    }
    if (!PutChar()) return false;  // ']'
    SkipBlanks(&m_p);
    m_bJoin = true;
    if (AtLineEnd(m_p)) {
      m_p += 2;  // a name alone on its line takes the next line as its text
    } else if (*m_p == '#') {
      SkipPhysicalLine(&m_p);
    } else if (*m_p && SjisCharLen(m_p) != 2) {
      ScriptFault(kCapDebug, "名前表示指定が不正です。");
    }
    return true;
  }

  // Copies single-byte characters after an escape up to a double-byte
  // character, '\', '@', '[', a blank, '#' or a line end.
  bool PutEscapeName() {
    for (;;) {
      unsigned char c = static_cast<unsigned char>(*m_p);
      if (!c || IsSjisLeadByte(c) || c == '\\' || c == '@' || c == '[' || c == '#' || c == '\r' ||
          c == '\n' || IsBlank(char(c)))
        return true;
      if (!PutChar()) return false;
    }
  }

  // An escape at the cursor. Returns false when the logical line ends.
  bool ReadEscape() {
    char e = m_p[1];
    switch (e) {
      case 'c':
      case 'C':  // voice: the name may run on over a line end
        if (!Put(m_p, 2)) return false;
        m_p += 2;
        for (;;) {
          if (!PutEscapeName()) return false;
          if (AtLineEnd(m_p))
            m_p += 2;
          else if (*m_p == '#')
            SkipPhysicalLine(&m_p);
          else if (IsBlank(*m_p))
            ++m_p;
          else
            return true;
        }
      case 's':
      case 'S':  // variable insertion
        if (!Put(m_p, 2)) return false;
        m_p += 2;
        return PutEscapeName();
      case 'i':
      case 'I':
      case 'n':
      case 'N':
      case 'p':
      case 'P':
      case 'f':
      case 'F':
      case 'h':
      case 'H':
      case 't':
      case 'T':
      case 'v':
      case 'V':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        if (!Put(m_p, 2)) return false;
        m_p += 2;
        return true;
      default:
        SkipPhysicalLine(&m_p);
        ShowSoFar(kCapBadText);
        return false;
    }
  }

  void ReadText() {
    while (*m_p) {
      if (AtLineEnd(m_p)) {
        const char* next = m_p + 2;
        if (m_bJoin && next[0] && !AtLineEnd(next) && next[1] != '\n' &&
            (IsSjisLeadByte(static_cast<unsigned char>(next[0])) || next[0] == '@')) {
          if (!Put("\\n", 2)) break;
          m_p = next;
          continue;
        }
        m_p = next;
        return;
      }
      char c = *m_p;
      if (c == '#') break;
      if (IsBlank(c)) {
        ++m_p;
        continue;
      }
      if (c == '[') {
        if (!ReadName()) return;
        continue;
      }
      if (c == '\\' || c == '@') {
        if (!ReadEscape()) return;
        continue;
      }
      if (SjisCharLen(m_p) == 2) {
        if (!PutChar()) break;
        SkipBlanks(&m_p);
        continue;
      }
      // A stray single byte: kept, and the logical line ends after it.
      if (!PutChar()) break;
      ShowSoFar(kCapBadChar);
      return;
    }
    SkipPhysicalLine(&m_p);
  }

  char* m_pLine;
  const char* m_p;
  size_t m_nLen = 0;
  bool m_bFull = false;
  bool m_bJoin = ScriptMode != 2;
};

}  // namespace

char* ReadScriptLine(char* line, const char** cursor) {
  const char* p = *cursor;
  for (;;) {
    SkipBlanks(&p);
    if (!*p) {
      *cursor = p;
      line[0] = 0;
      return nullptr;
    }
    if (AtLineEnd(p)) {  // an empty line
      *cursor = p + 2;
      line[0] = 0;
      return line;
    }
    if (*p != '#') break;
    SkipPhysicalLine(&p);  // a comment line: read the next one in its place
  }
  LineReader reader(line, p);
  reader.Read();
  *cursor = reader.Cursor();
  return line;
}

}  // namespace zel
