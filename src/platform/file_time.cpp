// File times: FILETIME from the file system, local-time and calendar conversion.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/file.h"
#include "platform/file_internal.h"

namespace plat {
namespace {

constexpr int64_t kEpochDiffSeconds = 11644473600;  // 1601-01-01 to 1970-01-01
constexpr uint64_t kTicksPerSecond = 10000000;

// A tick is 100 ns, so the last two digits of nsec are dropped. Second 0 of 1970 becomes
// 116444736000000000 ticks, and times before 1601 are held at 0.
FILETIME MakeFileTime(int64_t sec, uint32_t nsec) {
  int64_t ticks = (sec + kEpochDiffSeconds) * int64_t(kTicksPerSecond) + nsec / 100;
  if (ticks < 0) ticks = 0;
  return FILETIME{DWORD(uint64_t(ticks) & 0xFFFFFFFFu), DWORD(uint64_t(ticks) >> 32)};
}

uint64_t Ticks(const FILETIME& ft) { return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int* y, unsigned* m, unsigned* d) {
  // Moves day 0 to 0000-03-01. With years starting in March the leap day falls at the end of the
  // year, and 400-year eras of 146097 days repeat exactly. Day 0 of 1970 gives era 4, yoe 369, doy
  // 306 and mp 10, hence 1970-01-01.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = int(yy + (*m <= 2));
}

}  // namespace

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write) {
  fileimpl::FileObject* f = fileimpl::AsFile(file);
  if (!f) return FALSE;
  struct statx sx;
  // The empty path with AT_EMPTY_PATH queries the open descriptor itself, so a later rename of the
  // file does not matter.
  if (statx(f->fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_ATIME | STATX_MTIME, &sx) != 0) return FALSE;
  if (creation) {
    // Not every file system records a birth time. The mask tells whether one was delivered;
    // otherwise the modification time stands in.
    const statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    *creation = MakeFileTime(t.tv_sec, t.tv_nsec);
  }
  if (access) *access = MakeFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  if (write) *write = MakeFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  if (!utc || !local) return FALSE;
  uint64_t ticks = Ticks(*utc);
  time_t sec = time_t(int64_t(ticks / kTicksPerSecond) - kEpochDiffSeconds);
  struct tm tm;
  if (!localtime_r(&sec, &tm)) return FALSE;
  // tm_gmtoff is the offset in force at that moment, daylight saving included. Nine hours east
  // adds 32400 * 10000000 ticks, and the fraction of a second is kept.
  int64_t shifted = int64_t(ticks) + int64_t(tm.tm_gmtoff) * int64_t(kTicksPerSecond);
  if (shifted < 0) return FALSE;
  local->dwLowDateTime = DWORD(uint64_t(shifted) & 0xFFFFFFFFu);
  local->dwHighDateTime = DWORD(uint64_t(shifted) >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* out) {
  if (!fileTime || !out) return FALSE;
  uint64_t ticks = Ticks(*fileTime);
  // Values with the top bit set are refused.
  if (ticks >= 0x8000000000000000ull) return FALSE;
  uint64_t secs = ticks / kTicksPerSecond;
  int64_t days = int64_t(secs / 86400);
  uint64_t rem = secs % 86400;
  int y;
  unsigned m, d;
  CivilFromDays(days - 134774, &y, &m, &d);  // 134774 days from 1601 to 1970
  if (y > 30827) return FALSE;
  out->wYear = WORD(y);
  out->wMonth = WORD(m);
  // Sunday is 0, so day 0 has to give 1.
  out->wDayOfWeek = WORD((days + 1) % 7);  // 1601-01-01 was a Monday
  out->wDay = WORD(d);
  out->wHour = WORD(rem / 3600);
  out->wMinute = WORD(rem / 60 % 60);
  out->wSecond = WORD(rem % 60);
  out->wMilliseconds = WORD(ticks / 10000 % 1000);
  return TRUE;
}

}  // namespace plat
