// The game object's initialisation up to the game systems: the system check,
// setup.ini and the registry, the hand-over decision, the voice archive, the
// save folder, the environment, then the game systems, the movie player and
// the screen buffer.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "game/GameEnvironment.h"
#include "game/GameSystems.h"
#include "game/MenuBar.h"
#include "game/StandIns.h"
#include "game/ZelBase.h"
#include "game/ZelServices.h"
#include "graphics/Buffer.h"
#include "platform/display.h"
#include "platform/file.h"
#include "platform/handle.h"
#include "platform/menu.h"
#include "platform/process_spawn.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "savedata/SystemSettings.h"

namespace zel {

namespace {

const char kOldSystem[] =
    "本製品はWindows 2000/Xp/Vista対応となっています。\n"
    "上記以外のＯＳに関しましてはサポート対象外になりますのであらかじめ御了承ください。";
const char kNoIniFile[] = "初期化ファイルが開けませんでした。";
const char kBadRegistryKey[] = "初期化ファイルのレジストリ指定で失敗しました。";
const char kFolderFailed[] = "指定のフォルダ %s が作成できません。";
const char kScreenBufferFailed[] = "各モードのセカンダリサーフェース生成に失敗しました";
const char kRegistryRoot[] = "Software\\Halvaro\\";
// Registry key names are at most 255 characters.
constexpr size_t kMaxKeyName = 255;

bool OpensForReading(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

void CopyText(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// A string value that fits the 261-byte buffer, terminated here; anything else
// (missing, too long, another type) counts as absent.
bool ReadRegString(HKEY key, const char* name, char* out) {
  DWORD type = 0, size = kPathBufferSize - 1;
  std::memset(out, 0, kPathBufferSize);
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size) != REG_ERROR_SUCCESS)
    return false;
  if (type != REG_SZ) return false;
  out[kPathBufferSize - 1] = 0;
  return true;
}

bool ReadRegDword(HKEY key, const char* name, DWORD* out) {
  DWORD type = 0, value = 0, size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
      REG_ERROR_SUCCESS)
    return false;
  if (type != REG_DWORD || size != sizeof value) return false;
  *out = value;
  return true;
}

}  // namespace

int CZelBase::CdRomDrive(char letter, std::string* drive) {
  char text[8];
  std::snprintf(text, sizeof text, "%c:", letter);
  *drive = text;
  return GetDriveTypeA(text) == DRIVE_CDROM;
}

void CZelBase::CheckOsVersion() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
    m_nNt = 0;
  else if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
    m_nNt = 1;
}

const char* CZelBase::GetIniString(const char* section, const char* key, const char* defaultValue) {
  GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", m_szIniBuffer,
                           sizeof m_szIniBuffer, m_szSetupIniPath);
  return m_szIniBuffer;
}

int CZelBase::GetIniInt(const char* section, const char* key, int defaultValue) {
  return int(GetPrivateProfileIntA(section, key, defaultValue, m_szSetupIniPath));
}

int CZelBase::FindFileOnCdRom(char* out, const char* pattern) {
  // There is no critical-error mode to set around the drive scan here: a drive
  // without a disc never asks the user.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string drive;
    if (!CdRomDrive(letter, &drive)) continue;
    char candidate[kPathBufferSize];
    std::snprintf(candidate, sizeof candidate, pattern, drive.c_str());
    CopyText(out, kPathBufferSize, candidate);
    if (OpensForReading(candidate)) return 1;
  }
  return 0;
}

int CZelBase::CreateSaveFolder(const char* subFolder) {
  // The executable's folder: ProgramDir is not filled yet at the first call.
  std::string folder = m_ExePath.GetDir();
  folder += "save";
  if (subFolder) {
    folder += "\\";
    folder += subFolder;
  }
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(folder.c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    FindClose(find);
    // A plain file of that name is no folder to save into.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 1;
  }
  if (CreateDirectoryA(folder.c_str(), nullptr)) return 1;
  char text[kProgramDirSize + 64];
  std::snprintf(text, sizeof text, kFolderFailed, folder.c_str());
  AppMessageBox(text, 0);
  return 0;
}

void CZelBase::LoadConfig() {
  std::string local = m_ExePath.GetDir();
  local += "setup.ini";
  char onDisc[kPathBufferSize] = {};
  if (FindFileOnCdRom(onDisc, "%s\\setup.ini")) {
    CopyText(m_szSetupIniPath, sizeof m_szSetupIniPath,
             OpensForReading(local.c_str()) ? local.c_str() : onDisc);
  } else {
    CopyText(m_szSetupIniPath, sizeof m_szSetupIniPath, local.c_str());
    if (!OpensForReading(m_szSetupIniPath)) {
      AppMessageBox(kNoIniFile, 0);
      return;
    }
  }

  std::string subKey = GetIniString("Reg", "SubKey", "0");
  // An empty sub-key would name the maker's own key; an over-long one no key.
  if (subKey == "0" || subKey.empty() || std::strlen(kRegistryRoot) + subKey.size() > kMaxKeyName) {
    AppMessageBox(kBadRegistryKey, 0);
    return;
  }
  std::string keyName = kRegistryRoot + subKey;
  HKEY key = nullptr;
  // Only read: the key is never created or written.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != REG_ERROR_SUCCESS) {
    m_InstallPath.Assign(m_ExePath);
    m_nInstallType = 1;
    return;
  }

  char value[kPathBufferSize];
  std::string exeName = m_ExePath.GetFileName();
  std::string joined;
  if (ReadRegString(key, "Path", value)) joined = std::string(value) + exeName;
  // A joined path past the path limit counts as no Path value.
  if (!joined.empty() && joined.size() < kPathBufferSize)
    m_InstallPath.Set(joined.c_str());
  else
    m_InstallPath.Assign(m_ExePath);

  DWORD instType = 0;
  if (ReadRegDword(key, "InstType", &instType)) {
    if (instType == 0)
      m_nInstallType = 1;
    else if (instType == 1)
      m_nInstallType = 0;
  } else {
    m_nInstallType = 1;
  }

  if (ReadRegString(key, "Exe", value)) {
    m_strInstalledName = value;
    CFilePath renamed;
    renamed.Assign(m_InstallPath);
    if (renamed.SetFileName(value)) m_InstallPath.Assign(renamed);
  } else {
    m_strInstalledName = exeName;
  }
  RegCloseKey(key);
}

int CZelBase::Setup() {
  char module[kProgramDirSize];
  GetModuleFileNameA(nullptr, module, sizeof module);
  m_ExePath.Set(module);
  m_nInstallType = 1;
  m_InstallPath.Assign(m_ExePath);
  m_strInstalledName = m_ExePath.GetFileName();
  LoadConfig();
  // Hand over only to an installed copy that exists and can be started.
  m_nRelaunch =
      !IsSamePath(m_InstallPath.c_str(), m_ExePath.c_str()) && IsRegularExecutable(m_InstallPath.c_str()) ? 1
                                                                                                          : 0;
  return m_nRelaunch ? 0 : 1;
}

void CZelBase::LocateVoiceArchive() {
  if (m_nInstallType == 1) {
    // The folder of the install path keeps its separator.
    std::snprintf(m_szVoiceArchivePath, sizeof m_szVoiceArchivePath, "%sCV.PKA", m_InstallPath.GetDir());
  } else {
    m_szVoiceArchivePath[0] = 0;
    FindFileOnCdRom(m_szVoiceArchivePath, "%s\\CV.PKA");
  }
}

int CZelBase::CreateScreenBuffer() {
  m_pScreenBuffer = NewScreenBuffer();
  if (m_pScreenBuffer &&
      m_pScreenBuffer->Create(m_hWnd, 800, 600, 32, CBuffer::CREATE_DIB, GetApp()->GetMmxFlagPtr(), 0) == 0)
    return 1;
  delete m_pScreenBuffer;
  m_pScreenBuffer = nullptr;
  return 0;
}

void CZelBase::ApplyCursorMoveSetting() {
  if (m_pKeyManager) m_pKeyManager->GetCursorThread()->SetMoveOption(SystemSettings.CursorMove);
  CheckMenuItem(MainMenu, kItemCursorMove, SystemSettings.CursorMove ? MF_CHECKED : MF_UNCHECKED);
}

void CZelBase::SetMode01Var() { zel::SetMode01Var(m_nMode01); }

int CZelBase::Init(HWND window, HINSTANCE instance, CKeyManager* keyManager) {
  m_hWnd = window;
  m_pKeyManager = keyManager;
  if (!m_pFadeTables) {
    AppMessageBox(kWorkMemoryFailed, 0);
    return 0;
  }
  CheckOsVersion();
  if (!m_nNt) AppMessageBox(kOldSystem, 0);
  if (!Setup()) return 0;

  LocateVoiceArchive();
  CreateSaveFolder(nullptr);
  standin::CreateCommentBox(window);
  if (!InitEnvironment(window, instance)) return 0;

  if (!InitGameSystems(this, window, m_szVoiceArchivePath, m_nInstallType)) {
    Term();
    return 0;
  }
  standin::InitMoviePlayer(window);
  if (!CreateScreenBuffer()) {
    AppMessageBox(kScreenBufferFailed, 0);
    Term();
    return 0;
  }
  ApplyCursorMoveSetting();
  m_nMode01 = 1;
  SetMode01Var();
  m_nQuit = 0;
  return 1;
}

}  // namespace zel
