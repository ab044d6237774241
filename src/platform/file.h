// Win32-shaped files on POSIX.
//
// Paths arrive as CP932 with '\' separators (as the engine builds them), are
// converted to UTF-8 with '/', and every component is matched without regard
// to ASCII letter case, as on Windows: an exact match first, otherwise the
// entry of the directory that folds to the same name (the smallest one in byte
// order when several do). Relative paths are taken from the game folder. A path
// with a ".." component is refused as a missing file: the engine never builds
// one. Creating a file reuses an existing one whose name differs only in case.
// Only regular files can be opened. File locks are advisory (OFD locks);
// "no sharing" opens hold an flock, so a second conflicting open fails as it
// does on Windows.
#pragma once

#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/wintypes.h"

namespace plat {

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// 100-ns intervals since 1601-01-01 UTC.

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};

// INVALID_HANDLE_VALUE on failure. Access GENERIC_READ and/or GENERIC_WRITE;
// dispositions CREATE_NEW .. TRUNCATE_EXISTING; FILE_FLAG_WRITE_THROUGH makes
// every write synchronous. Security and template are ignored.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// Reads until the count is complete or the end of the file: a short count
// means the end was reached. FALSE only on an error.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, void* overlapped);
// Without high, the distance is a signed 32-bit value and the new position must
// stay below 4 GiB - 1; failure answers INVALID_SET_FILE_POINTER.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Creation time is the birth time where the file system keeps one, else the
// modification time.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write);
// Applies the local time zone's offset in force at that instant.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* out);
// Non-blocking advisory byte-range locks; a zero length locks nothing.
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);
BOOL FlushFileBuffers(HANDLE file);
// Cuts (or extends) the file at the current position.
BOOL SetEndOfFile(HANDLE file);

// Existence and listing: the last component may hold the wildcards '*' and '?'
// (matched without regard to ASCII case); directories are found too.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
DWORD GetFileAttributesA(LPCSTR name);
// Fails when the folder (or a file of that name, in any letter case) exists.
BOOL CreateDirectoryA(LPCSTR name, void* security);
BOOL DeleteFileA(LPCSTR name);
// Renames a file in one step (both names resolved as CreateFileA does; the
// target's folder must exist). An existing target fails unless flags hold
// MOVEFILE_REPLACE_EXISTING (no other flag is known); a folder is never moved
// or replaced. A target that names the source itself, in any letter case,
// leaves it as it is.
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
// Linux has no drive letters: a root "X:\" fails (and GetDriveTypeA answers
// DRIVE_NO_ROOT_DIR); a folder path or null (the game folder) answers for the
// file system holding it.
BOOL GetDiskFreeSpaceA(LPCSTR root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters);
UINT GetDriveTypeA(LPCSTR root);

// The game folder (the program's folder): an absolute UTF-8 path, by default
// the working directory at the first query. SetGameFolder makes the path
// absolute and canonical; false when it is not an existing folder.
bool SetGameFolder(const std::string& utf8);
std::string GetGameFolder();
// The executable's name reported by GetModuleFileNameA (default: the running
// executable's file name).
void SetExecutableName(const std::string& utf8);
// The game folder joined with the executable's name, in CP932 with '\'
// separators and no drive ("\home\u\game\zel"). Cut to size - 1 bytes and
// terminated; answers the length copied (size when it was cut).
DWORD GetModuleFileNameA(HINSTANCE module, LPSTR buffer, DWORD size);

// Names that come from data (scripts, archives, save files) must stay inside
// the game folder: true when the CP932 name is relative (no leading separator,
// no drive) and has no ".." component. Empty names are refused too. Loaders
// treat a refused name as a missing file.
bool IsSafeDataName(std::string_view cp932);

// The conversion CreateFileA applies, without looking at the disk: CP932 with
// '\' -> UTF-8 with '/'; a path that starts with the game folder's CP932 form
// gets the game folder's exact UTF-8 spelling.
std::string PathToUtf8(std::string_view cp932);
// The case-insensitive resolution of a CP932 path: true with the UTF-8 path of
// the existing file or folder, or (forCreate) with the path a new file of that
// name would get (its folder must exist). False for a ".." component.
bool ResolvePath(std::string_view cp932, bool forCreate, std::string* utf8);

}  // namespace plat
