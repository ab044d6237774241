/*
 * Answers registry reads from profile text, either the user's file or a text set in its place.
 * Opening a key takes a private copy of the whole text, so queries need no lock and do not see
 * changes made after the open. A key from RegOpenKeyExA is a heap object that RegCloseKey deletes.
 * The predefined roots are bare numbers in pointer form, so each call tests RootName before it
 * looks inside a handle.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/profile.h"

// An open key: the profile section that stands for it, and the text read when
// it was opened.
struct plat::HKEY__ {
  std::string name;
  std::string text;
};

namespace plat {
namespace {

// The stand-in's source: the file, or text given by the headless backend.
struct RegistryState {
  std::mutex lock;
  // Separate from `text`, so that an empty text can replace the file too.
  bool useText = false;
  std::string text;
};

RegistryState& State() {
  static RegistryState* s = new RegistryState;
  return *s;
}

constexpr size_t kMaxRegistryFile = 1 << 20;
constexpr size_t kMaxKeyComponent = 255;
// One of these bits is enough to refuse an open. KEY_READ contains none of them; KEY_ALL_ACCESS
// does.
constexpr REGSAM kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK |
                                0x00010000 /* DELETE */ | 0x00040000 /* WRITE_DAC */ |
                                0x00080000 /* WRITE_OWNER */;

bool ReadRegistryFile(std::string* text) {
  std::string path = RegistryFilePath();
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The size is checked before the resize, so an oversized file costs no memory.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMaxRegistryFile;
  if (ok) {
    text->resize(size_t(st.st_size));
    size_t got = 0;
    // One read may return fewer bytes than asked, so it repeats until the buffer is full, the file
    // ends or an error occurs.
    while (got < text->size()) {
      ssize_t n = ::read(fd, &(*text)[got], text->size() - got);
      if (n <= 0) break;
      got += size_t(n);
    }
    text->resize(got);
  }
  ::close(fd);
  return ok;
}

// The lock covers only the text override and is released before the file is read.
bool CurrentText(std::string* text) {
  RegistryState& s = State();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.useText) {
      *text = s.text;
      return true;
    }
  }
  return ReadRegistryFile(text);
}

const char* RootName(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  return nullptr;
}

// A key exists when its section, or a section of a key below it, is present.
bool KeyExists(const std::string& text, const std::string& name) {
  if (HasProfileSection(text, name)) return true;
  // Large enough that the list is not cut: each name with its zero is shorter than the name with
  // its two brackets in the text.
  std::string sections(text.size() + 2, '\0');
  DWORD n =
      GetProfileStringFromText(text, nullptr, nullptr, nullptr, sections.data(), DWORD(sections.size()));
  // The added backslash stops "Soft" from matching "Software\Maker". With only
  // [HKEY_LOCAL_MACHINE\Software\Maker\Game] in the text, HKEY_LOCAL_MACHINE\Software still opens.
  std::string prefix = name + "\\";
  for (size_t at = 0; at < n;) {
    const char* section = sections.c_str() + at;
    size_t len = std::strlen(section);
    if (len > prefix.size() && ProfileNamesEqual(std::string_view(section, prefix.size()), prefix))
      return true;
    at += len + 1;
  }
  return false;
}

// Counts bytes since the last backslash; 255 in a row pass and 256 fail.
bool ComponentsFit(std::string_view path) {
  size_t run = 0;
  for (char c : path) {
    run = c == '\\' ? 0 : run + 1;
    if (run > kMaxKeyComponent) return false;
  }
  return true;
}

// "dword:" and one to eight hexadecimal digits.
bool ParseDword(std::string_view v, DWORD* out) {
  // Six bytes of prefix plus one to eight digits give the limits 7 and 14. Eight digits fill 32
  // bits exactly, so the shifts lose nothing: "dword:1F" gives 31.
  if (v.size() < 7 || v.size() > 14 || !ProfileNamesEqual(v.substr(0, 6), "dword:")) return false;
  DWORD r = 0;
  for (char c : v.substr(6)) {
    DWORD d;
    if (c >= '0' && c <= '9')
      d = DWORD(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = DWORD(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      d = DWORD(c - 'A' + 10);
    else
      return false;
    r = (r << 4) | d;
  }
  *out = r;
  return true;
}

}  // namespace

std::string RegistryFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative path is ignored here and HOME is tried; a relative HOME gives no path at all.
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    base = std::string(home) + "/.config";
  }
  return base + "/zel/registry.ini";
}

void SetRegistryText(const char* text) {
  RegistryState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.useText = text != nullptr;
  s.text = text ? text : "";
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, HKEY* result) {
  if (!result) return REG_ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (desired & kWriteAccess) return REG_ERROR_ACCESS_DENIED;
  std::string name;
  if (const char* root = RootName(key))
    name = root;
  else if (key)
    name = key->name;
  else
    return REG_ERROR_INVALID_HANDLE;

  // Backslashes around the sub key are dropped, so "\Software\" and "Software" name the same
  // section.
  std::string_view sub = subKey ? subKey : "";
  while (!sub.empty() && sub.front() == '\\') sub.remove_prefix(1);
  while (!sub.empty() && sub.back() == '\\') sub.remove_suffix(1);
  if (!ComponentsFit(sub)) return REG_ERROR_INVALID_PARAMETER;
  if (!sub.empty()) name.append("\\").append(sub);

  std::string text;
  // A root opens even with no text behind it; other keys must be found in the text.
  bool isRoot = RootName(key) && sub.empty();
  if (!CurrentText(&text) && !isRoot) return REG_ERROR_FILE_NOT_FOUND;
  if (!isRoot && !KeyExists(text, name)) return REG_ERROR_FILE_NOT_FOUND;
  *result = new HKEY__{std::move(name), std::move(text)};
  return REG_ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (!key || RootName(key)) return RootName(key) ? REG_ERROR_FILE_NOT_FOUND : REG_ERROR_INVALID_HANDLE;
  if (reserved || (data && !dataSize)) return REG_ERROR_INVALID_PARAMETER;
  std::string value;
  // A null or empty name asks for the key's default value, which the text holds under "@".
  const char* name = valueName && valueName[0] ? valueName : "@";
  if (!FindProfileValue(key->text, key->name, name, &value)) return REG_ERROR_FILE_NOT_FOUND;

  DWORD number = 0;
  bool isNumber = ParseDword(value, &number);
  BYTE bytes[4] = {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)};
  const BYTE* src = isNumber ? bytes : reinterpret_cast<const BYTE*>(value.c_str());
  // The size of a string includes its terminator, so "game" needs 5 bytes.
  DWORD needed = isNumber ? 4 : DWORD(value.size() + 1);
  if (type) *type = isNumber ? REG_DWORD : REG_SZ;
  // With no size pointer the call only reports that the value exists, and its type.
  if (!dataSize) return REG_ERROR_SUCCESS;
  if (data) {
    // Nothing is copied into a short buffer; the caller gets the needed size and can call again. A
    // null `data` yields that size as well, with success.
    if (*dataSize < needed) {
      *dataSize = needed;
      return REG_ERROR_MORE_DATA;
    }
    std::memcpy(data, src, needed);
  }
  *dataSize = needed;
  return REG_ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (!key) return REG_ERROR_INVALID_HANDLE;
  // The roots were not allocated, so they must not reach the delete.
  if (RootName(key)) return REG_ERROR_SUCCESS;
  delete key;
  return REG_ERROR_SUCCESS;
}

}  // namespace plat
