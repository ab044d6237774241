/*
 * Reads INI text by scanning it from the top on each lookup; nothing is cached between calls.
 * ScanProfile splits the text into headers and key lines and passes them to a callback, which
 * returns false to stop early. The lookups differ only in that callback, and the file-based calls
 * load the whole file and then use the same text functions. Results are cut to the caller's buffer
 * by CopyValue or CopyNameList.
 */
#include "platform/profile.h"

#include <cstring>
#include <functional>

#include "platform/file.h"
#include "platform/text.h"

namespace plat {
namespace {

// The carriage return counts as a blank, so lines ending in CR LF lose it in Trim after the split
// at the line feed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The quotes must be the same at both ends, and a lone quote character stays because two bytes are
// needed. Only the outer pair goes: ""a"" becomes "a" with its inner quotes.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Position of the first `c` outside double-byte characters, or npos.
size_t FindSingleByte(std::string_view s, char c) {
  // The second byte of a Shift-JIS character can have the value of ']', so it is stepped over with
  // its lead byte.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == c) return i;
    if (IsSjisLead(static_cast<unsigned char>(s[i]))) ++i;
  }
  return std::string_view::npos;
}

// One parsed line: a section header, or a key line inside a section.
struct ProfileLine {
  // For a header, key and value are empty. The views point into the scanned text and are valid
  // only as long as it is.
  bool isSection;
  std::string_view section;  // the current section's name
  std::string_view key;
  std::string_view value;
};

// Calls `fn` for every section header and every key line after one, in file
// order, until it returns false.
void ScanProfile(std::string_view text, const std::function<bool(const ProfileLine&)>& fn) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark opens no section
  std::string_view section;
  bool inSection = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // The position counts from after the '[', so it is also the name's length: "[Main]" gives 4.
      // A header without ']' is skipped and the section before it stays current.
      size_t close = FindSingleByte(line.substr(1), ']');
      if (close == std::string_view::npos) continue;
      section = Trim(line.substr(1, close));
      inSection = true;
      if (!fn(ProfileLine{true, section, {}, {}})) return;
      continue;
    }
    // A plain search is enough here: '=' lies below the range of Shift-JIS second bytes.
    size_t eq = line.find('=');
    if (!inSection || eq == std::string_view::npos) continue;
    // Trimming comes before unquoting, so blanks inside the quotes are kept.
    ProfileLine key{false, section, Trim(line.substr(0, eq)), Unquote(Trim(line.substr(eq + 1)))};
    if (!fn(key)) return;
  }
}

// Copies a list of names (each terminated, then one more zero) into `out`.
DWORD CopyNameList(const std::string& list, LPSTR out, DWORD size) {
  if (size == 0) return 0;
  if (size == 1) {
    out[0] = 0;
    return 0;
  }
  // Each name in the list already carries its zero, so a full copy needs one byte more. For "a"
  // and "bc" the list is 5 bytes: size 6 holds it and returns 4, while size 5 keeps 3 bytes,
  // writes two zeros and returns 3.
  if (list.size() + 1 <= size) {
    std::memcpy(out, list.data(), list.size());
    out[list.size()] = 0;
    return DWORD(list.empty() ? 0 : list.size() - 1);
  }
  std::memcpy(out, list.data(), size - 2);
  out[size - 2] = 0;
  out[size - 1] = 0;
  return size - 2;
}

DWORD CopyValue(std::string_view value, LPSTR out, DWORD size) {
  if (size == 0) return 0;
  // Size 0 has returned already, so size - 1 cannot wrap around.
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(out, value.data(), n);
  out[n] = 0;
  return DWORD(n);
}

// Profiles are small text files; anything larger is not one.
constexpr DWORD kMaxProfileBytes = 1 << 20;

bool ReadProfileFile(LPCSTR fileName, std::string* text) {
  HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0, size = GetFileSize(file, &high), got = 0;
  bool ok = high == 0 && size <= kMaxProfileBytes;
  if (ok) {
    text->resize(size);
    ok = size == 0 || ReadFile(file, text->data(), size, &got, nullptr);
    // A read may deliver less than the size asked for, so the text shrinks to what arrived.
    text->resize(ok ? got : 0);
  }
  CloseHandle(file);
  return ok;
}

}  // namespace

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // A double-byte character must match in both bytes. Its second byte can look like an ASCII
    // letter, and folding its case would make different characters equal. The sizes are equal, so
    // b[i + 1] exists whenever a[i + 1] does.
    if (IsSjisLead(x)) {
      if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string* value) {
  // inFirst is true only between the matching header and the next one; seenSection keeps a later
  // section of the same name from being searched. `value` is left untouched when nothing is found.
  bool found = false, seenSection = false, inFirst = false;
  ScanProfile(text, [&](const ProfileLine& l) {
    if (l.isSection) {
      if (inFirst) return false;  // only the first section of the name counts
      inFirst = !seenSection && ProfileNamesEqual(l.section, section);
      seenSection = seenSection || inFirst;
      return true;
    }
    if (inFirst && ProfileNamesEqual(l.key, key)) {
      value->assign(l.value);
      found = true;
      return false;
    }
    return true;
  });
  return found;
}

bool HasProfileSection(std::string_view text, std::string_view section) {
  bool found = false;
  ScanProfile(text, [&](const ProfileLine& l) {
    // The scan stops at the first match, so a later header cannot reset `found`.
    found = l.isSection && ProfileNamesEqual(l.section, section);
    return !found;
  });
  return found;
}

DWORD GetProfileStringFromText(std::string_view text, LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                               LPSTR out, DWORD size) {
  if (!out) return 0;
  if (!section || !key) {
    std::string list;
    bool inFirst = false, seenSection = false;
    ScanProfile(text, [&](const ProfileLine& l) {
      if (!section) {
        // Section names are listed as they occur, so a repeated section appears again.
        if (l.isSection) list.append(l.section).push_back(0);
        return true;
      }
      if (l.isSection) {
        if (inFirst) return false;
        inFirst = !seenSection && ProfileNamesEqual(l.section, section);
        seenSection = seenSection || inFirst;
      } else if (inFirst) {
        list.append(l.key).push_back(0);
      }
      return true;
    });
    return CopyNameList(list, out, size);
  }
  std::string value;
  if (FindProfileValue(text, section, key, &value)) return CopyValue(value, out, size);
  // Only the end of the default is trimmed; its leading blanks and quotes stay.
  std::string_view def = defaultValue ? defaultValue : "";
  while (!def.empty() && IsBlank(def.back())) def.remove_suffix(1);
  return CopyValue(def, out, size);
}

UINT ProfileValueToInt(std::string_view value, INT defaultValue) {
  value = Trim(value);
  if (value.empty()) return UINT(defaultValue);
  size_t i = 0;
  bool negative = false;
  // The sign is consumed whichever it is, and only '-' sets the flag.
  if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
  UINT base = 10;
  // "0x1F" is read as 1 * 16 + 15 = 31, while "0x" with no digits gives 0.
  if (i + 1 < value.size() && value[i] == '0' && (value[i + 1] == 'x' || value[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  UINT result = 0;
  for (; i < value.size(); ++i) {
    char c = value[i];
    UINT digit;
    if (c >= '0' && c <= '9')
      digit = UINT(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = UINT(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = UINT(c - 'A' + 10);
    else
      break;
    // Unsigned arithmetic, so a number too large wraps modulo 2^32. "12ab" stops at 'a' and gives
    // 12; "ab" gives 0, not the default.
    result = result * base + digit;
  }
  return negative ? UINT(0) - result : result;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size,
                               LPCSTR fileName) {
  std::string text;
  // A file that cannot be read leaves the text empty, so the caller gets the default or an empty
  // list.
  if (fileName) ReadProfileFile(fileName, &text);
  return GetProfileStringFromText(text, section, key, defaultValue, out, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  std::string text, value;
  if (!section || !key || !fileName || !ReadProfileFile(fileName, &text) ||
      !FindProfileValue(text, section, key, &value))
    return UINT(defaultValue);
  return ProfileValueToInt(value, defaultValue);
}

}  // namespace plat
