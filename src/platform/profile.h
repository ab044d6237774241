// Private-profile (INI) reads, with the rules of the Windows profile calls:
// section and key names match without regard to letter case (ASCII letters
// only; double-byte Shift-JIS characters compare exactly) and the first
// section and key of a name win; blanks around names and values are trimmed
// and one pair of enclosing quotes is removed from a value; lines without '='
// and lines starting with ';' are skipped; values come back as the file holds
// them (Shift-JIS bytes).
#pragma once

#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace plat {

// Copies the value of `key` in `section` of the file, or `defaultValue` (null
// gives "", trailing blanks removed) when there is none, into `out`, cut to
// size - 1 bytes and terminated. Returns the bytes copied without the
// terminator. A null key lists the section's key names and a null section the
// section names, each terminated, with one more zero at the end (cut lists
// return size - 2). The path is a game-folder path (Shift-JIS, '\' or '/').
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size,
                               LPCSTR fileName);
// The value as an integer (decimal, or hexadecimal after "0x"; a leading sign
// is allowed; reading stops at the first other character), or `defaultValue`
// when the key is missing or empty.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// The same lookups on profile text held in memory.
DWORD GetProfileStringFromText(std::string_view text, LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                               LPSTR out, DWORD size);
// True and the value when the section holds the key.
bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string* value);
// True when the text has a section of that name.
bool HasProfileSection(std::string_view text, std::string_view section);
// Profile name comparison: ASCII letters without regard to case.
bool ProfileNamesEqual(std::string_view a, std::string_view b);
// The integer reading of GetPrivateProfileIntA applied to a value.
UINT ProfileValueToInt(std::string_view value, INT defaultValue);

}  // namespace plat
