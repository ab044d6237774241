/*
 * Text and number helpers that work on raw bytes in Shift-JIS. Most scans step by SjisCharLen from
 * the start of the text, because a second byte can equal an ASCII sign such as the backslash and
 * only a walk from the start tells them apart. Number output is built without the process locale,
 * and number input is clamped or read under the "C" locale. Only GetBgmName and GetTimeSeconds
 * depend on engine state.
 */
#include "script/ScriptText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "script/ScriptState.h"
#include "script/SjisWidth.h"

namespace zel {

size_t SjisPrefixLength(const char* text, size_t max) {
  size_t pos = 0;
  for (;;) {
    // With max 3 and two double-byte characters, the second would end at byte 4, so the result is
    // 2.
    int n = SjisCharLen(text + pos);
    if (n == 0 || pos + size_t(n) > max) return pos;
    pos += size_t(n);
  }
}

int CopyTextBounded(char* dst, size_t capacity, const char* src) {
  if (capacity == 0) return 0;
  size_t n = SjisPrefixLength(src, capacity - 1);
  std::memmove(dst, src, n);
  dst[n] = 0;
  return src[n] == 0;
}

void SkipBlanks(const char** cursor) {
  const char* p = *cursor;
  while (*p == ' ' || *p == '\t') ++p;
  *cursor = p;
}

void SkipToLineEnd(const char** cursor) {
  // A lone CR or a lone LF does not stop the scan. Reading p[1] stays inside the text because p[0]
  // is not the terminator.
  const char* p = *cursor;
  while (*p && !(p[0] == '\r' && p[1] == '\n')) ++p;
  *cursor = p;
}

char* IntToText(char* buffer, int32_t value) {
  // Negated in unsigned arithmetic, so -2147483648 has its own digits.
  uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
  char digits[12];
  int n = 0;
  // Digits come out lowest first and are copied back in reverse. The body runs at least once, so 0
  // gives "0".
  do {
    digits[n++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  char* p = buffer;
  if (value < 0) *p++ = '-';
  while (n) *p++ = digits[--n];
  *p = 0;
  return buffer;
}

char* FloatToText(char* buffer, float value) {
  double v = value;
  bool negative = v < 0;
  double magnitude = std::fabs(v);
  double whole = std::floor(magnitude);
  // An infinity or NaN has no fraction to round, and llround has no defined result for it, so it
  // gets 0.
  long long fraction = std::isfinite(magnitude) ? std::llround((magnitude - whole) * 1000000.0) : 0;
  // Rounding can reach a full unit: 0.99999994 gives fraction 1000000, which is carried over to
  // print 1 and six zeros.
  if (fraction >= 1000000) {
    whole += 1;
    fraction -= 1000000;
  }
  // "%.0f" prints digits only, so the locale's decimal point never shows.
  std::snprintf(buffer, 64, "%s%.0f\x81\x44%06lld", negative ? "-" : "", whole, fraction);
  return buffer;
}

namespace {

int DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Larger than either base used, so the terminator and foreign characters end the digit loop.
  return 99;
}

// The runtime's strtol with a 32-bit long: white space, a sign, an optional
// "0x" for base 16, digits; results out of range clamp.
int32_t StrToLong32(const char* text, int base) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // The prefix is skipped only when a hexadecimal digit follows; otherwise the '0' is read as the
  // number and the 'x' stops it.
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) p += 2;
  int64_t acc = 0;
  for (; DigitValue(*p) < base; ++p) {
    acc = acc * base + DigitValue(*p);
    // 2147483648 itself must stay distinct, as it is valid after a minus sign. Holding the value
    // one above it also keeps the next multiplication within 64 bits.
    if (acc > 2147483648LL) acc = 2147483649LL;  // saturated: past both limits
  }
  if (negative) return acc > 2147483648LL ? INT32_MIN : int32_t(-acc);
  return acc > INT32_MAX ? INT32_MAX : int32_t(acc);
}

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

}  // namespace

int32_t ParseIntText(const char* text, int32_t* out) {
  const char* p = text;
  char sign = 0;
  // This sign is taken before the base is chosen, so "-0x10" gives -16. StrToLong32 may read a
  // second sign: "--5" gives 5, and "~5" gives -6.
  if (*p == '-' || *p == '~') sign = *p++;
  int base = (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) ? 16 : 10;
  int32_t v = StrToLong32(p, base);
  if (sign == '-')
    v = int32_t(0u - uint32_t(v));
  else if (sign == '~')
    v = ~v;
  if (out) *out = v;
  return v;
}

float ParseFloatText(const char* text, float* out) {
  locale_t c = CLocale();
  // If the "C" locale could not be created, the conversion falls back to the process locale.
  double d = c ? strtod_l(text, nullptr, c) : std::strtod(text, nullptr);
  float v = static_cast<float>(d);
  if (out) *out = v;
  return v;
}

int FindCharIndex(const char* text, char c) {
  // Character by character, so the second byte of a double-byte character is
  // never taken for the byte looked for.
  for (const char* p = text; *p; p += SjisCharLen(p))
    if (*p == c) return int(p - text);
  return -1;
}

// Offsets count bytes, not characters. The caller keeps start + length within src and gives dst
// length + 1 bytes; neither is measured here. The two may overlap.
char* CopySubstring(char* dst, const char* src, int start, int length) {
  if (start < 0) start = 0;
  if (length < 0) length = 0;
  std::memmove(dst, src + start, size_t(length));
  dst[length] = 0;
  return dst;
}

// Bytes are paired from the start without a lead-byte test, so a single-byte character in src
// would shift every pair after it. Output never overtakes input, so dst may be src.
char* ToHalfWidth(char* dst, const char* src) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
  char* d = dst;
  while (s[0]) {
    if (!s[1]) {  // an odd last byte stays as it is; the terminator is never passed
      *d++ = char(s[0]);
      break;
    }
    *d++ = char(MbcToMbb((unsigned(s[0]) << 8) | s[1]) & 0xFF);
    s += 2;
  }
  *d = 0;
  return dst;
}

// Output can grow past the input position, so dst must not overlap src.
char* ToFullWidth(char* dst, const char* src) {
  const char* s = src;
  char* d = dst;
  while (*s) {
    if (SjisCharLen(s) == 2) {
      *d++ = *s++;
      *d++ = *s++;
      continue;
    }
    unsigned code = MbbToMbc(static_cast<unsigned char>(*s));
    if (code > 0xFF) {
      *d++ = char(code >> 8);
      *d++ = char(code & 0xFF);
    } else {
      *d++ = *s;
    }
    ++s;
  }
  *d = 0;
  return dst;
}

// Multiplies in the squares that match the set bits of n: for 2 to the 5th, bits 101 take 2 and
// 16, giving 32. The magnitude is unsigned so that the lowest int32_t can be negated, and n = 0
// gives 1 for any x.
double PowerOf(double x, int32_t n) {
  uint32_t bits = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
  double result = 1.0;
  double square = x;
  while (bits) {
    if (bits & 1) result *= square;
    bits >>= 1;
    if (bits) square *= square;
  }
  return n < 0 ? 1.0 / result : result;
}

uint32_t GetTimeSeconds() {
  if (ScriptHost.pfnTimeSeconds) return ScriptHost.pfnTimeSeconds();
  // Without a calendar source: 2001-01-01 00:00:00 UTC plus the running time.
  return 978307200u + plat::timeGetTime() / 1000u;
}

// Remembers the starts of the last two characters. A distance of 1 proves that the first is a
// single byte, so the bytes 0x83 0x5C 'f' are not taken for a mark: their characters start at 0
// and 2. The mark counts only at the very end of the text.
const char* FindPageBreak(const char* text) {
  const char* before = nullptr;
  const char* last = nullptr;
  for (const char* p = text; *p; p += SjisCharLen(p)) {
    before = last;
    last = p;
  }
  if (!before || last - before != 1) return nullptr;
  if (before[0] == '\\' && (last[0] == 'f' || last[0] == 'F')) return before;
  return nullptr;
}

void GetBgmName(char* buffer, size_t capacity) {
  if (capacity == 0) return;
  // Emptied first, so a missing variable, another type or an integer up to 1 leaves an empty name.
  buffer[0] = 0;
  CScriptNode* bgm = FindNode("bgm", &ScriptVarList);
  if (!bgm) return;
  if (bgm->m_cType == NODE_STRING) {
    CopyTextBounded(buffer, capacity, NodeText(bgm));
  } else if (bgm->m_cType == NODE_INT && NodeInt(bgm) > 1) {
    char digits[12];
    CopyTextBounded(buffer, capacity, IntToText(digits, NodeInt(bgm)));
  }
}

// A closing sign whose opening flag is not set fails at once; a flag still set shows only at the
// end. Signs between quotes are tested like the others.
int CheckBracketBalance(const char* text) {
  bool paren = false, bracket = false, quote = false;
  for (const char* p = text; *p; p += SjisCharLen(p)) {
    switch (*p) {
      case '(':
        paren = true;
        break;
      case '[':
        bracket = true;
        break;
      case ')':
        if (!paren) return 0;
        paren = false;
        break;
      case ']':
        if (!bracket) return 0;
        bracket = false;
        break;
      case '"':
        quote = !quote;
        break;
    }
  }
  return !paren && !bracket && !quote;
}

int32_t TruncateToInt(double value) {
  // The limits are exclusive because the fraction is dropped: 2147483647.9 still fits as
  // 2147483647. The negated test also catches NaN, for which every comparison is false.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace zel
