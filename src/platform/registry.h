// Registry reads. Linux has no registry: its stand-in is a profile file that
// the user may write, "registry.ini" in the folder "zel" of the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config). It is only read,
// never created, and absent by default, so every key fails to open.
//
// One section per key, named by its root and path; one line per value, a
// value of the form dword:<hex digits> being a 32-bit number and any other a
// string (Shift-JIS, as setup.ini):
//
//   [HKEY_LOCAL_MACHINE\Software\Maker\Game]
//   Path=/home/player/games/game/
//   InstType=dword:00000000
//   Exe=game
#pragma once

#include <string>

#include "platform/wintypes.h"

namespace plat {

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t(0x80000002u));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

// Results of the registry calls (Windows error codes).
constexpr LONG REG_ERROR_SUCCESS = 0;
constexpr LONG REG_ERROR_FILE_NOT_FOUND = 2;
constexpr LONG REG_ERROR_ACCESS_DENIED = 5;
constexpr LONG REG_ERROR_INVALID_HANDLE = 6;
constexpr LONG REG_ERROR_INVALID_PARAMETER = 87;
constexpr LONG REG_ERROR_MORE_DATA = 234;

// Opens an existing key for reading. Asking for any write access is refused
// (REG_ERROR_ACCESS_DENIED): nothing is ever created or changed.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, HKEY* result);
// Reads a value: its type, and its bytes when `data` is given (a string with
// its terminator; a number as 4 little-endian bytes). `*dataSize` is the
// buffer's size on entry and the value's size on return;
// REG_ERROR_MORE_DATA when the buffer is too small.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegCloseKey(HKEY key);

// The stand-in file's path (UTF-8), or "" when there is no configuration folder.
std::string RegistryFilePath();
// Uses this profile text instead of the file (the headless backend and tests);
// null returns to the file.
void SetRegistryText(const char* text);

}  // namespace plat
