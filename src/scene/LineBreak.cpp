/*
 * Sorts Shift-JIS codes into classes by range and parity, and uses the classes to decide whether a
 * window line wraps. NeedsLineBreak reads the next two units through UnitCode and treats three
 * cases apart: room left, line exactly full, and one character already past the edge. Nothing is
 * remembered between calls, so the result rests on the column and text passed in.
 */
#include "scene/LineBreak.h"

#include "script/ScriptText.h"

namespace zel {

bool IsNoStartChar(unsigned code) {
  if (code >= 0x8101 && code <= 0x814F) return true;
  return code >= 0x8150 && code <= 0x817B && (code & 1) == 0;
}

bool IsSmallKana(unsigned code) {
  // Small and full-size kana alternate in these runs, so parity picks the small ones: 0x829F is ぁ
  // and 0x82A0 is あ, while the katakana run starts on an even code.
  if (code >= 0x829F && code <= 0x82A7) return code & 1;     // ぁぃぅぇぉ
  if (code >= 0x8340 && code <= 0x8348) return !(code & 1);  // ァィゥェォ
  if (code >= 0x8383 && code <= 0x8387) return code & 1;     // ャュョ
  switch (code) {
    case 0x82E1:  // ゃ
    case 0x82E3:  // ゅ
    case 0x82E5:  // ょ
    case 0x82EC:  // ゎ
    case 0x82C1:  // っ
    case 0x838E:  // ヮ
    case 0x8395:  // ヵ
    case 0x8396:  // ヶ
    case 0x8362:  // ッ
      return true;
    default:
      return false;
  }
}

bool IsOpeningBracket(unsigned code) { return code >= 0x8165 && code <= 0x817B && (code & 1); }

bool IsBindingChar(unsigned code) {
  return code == 0x8158 || code == 0x815B || code == 0x8163 || IsSmallKana(code);
}

unsigned UnitCode(const char* p, int* length) {
  const unsigned char b0 = static_cast<unsigned char>(p[0]);
  if (!b0) {
    *length = 0;
    return 0;
  }
  const unsigned char b1 = static_cast<unsigned char>(p[1]);
  // Requiring b1 keeps a lone lead or escape byte at the end from swallowing the terminator.
  if ((IsSjisLeadByte(b0) || b0 == '\\' || b0 == '@') && b1) {
    *length = 2;
    return unsigned(b0) << 8 | b1;
  }
  *length = 1;
  return b0;
}

bool IsNewLineEscape(const char* p) { return (p[0] == '\\' || p[0] == '@') && (p[1] == 'n' || p[1] == 'N'); }

bool NeedsLineBreak(int col, int columns, const char* next) {
  int len1 = 0, len2 = 0;
  const unsigned c1 = UnitCode(next, &len1);
  const char* after = next + len1;
  const unsigned c2 = UnitCode(after, &len2);
  // With 20 columns, an opening bracket coming up at column 19 breaks early; other characters take
  // the last place.
  if (col < columns) return col >= columns - 1 && IsOpeningBracket(c1);
  // The line is full.
  if (len1 == 0 || IsNewLineEscape(next)) return false;
  if (col == columns) {
    if (next[0] == '@') return false;
    if (IsNoStartChar(c1)) return false;  // c1 hangs one column beyond the last
    if (IsBindingChar(c1)) return IsNoStartChar(c2);
    return true;
  }
  // A character already hangs.
  return !(IsBindingChar(c1) && IsNewLineEscape(after));
}

}  // namespace zel
