// Termination, the hand-over to the installed copy, and opening documents and
// web addresses.
#include <cstdio>
#include <string>

#include "app/AppBase.h"
#include "game/GameSystems.h"
#include "game/ZelBase.h"
#include "game/ZelServices.h"
#include "graphics/Buffer.h"
#include "platform/process_spawn.h"
#include "platform/shell.h"

namespace zel {

namespace {
const char kRelaunchFailed[] = "インストールされたプログラムを起動できませんでした。\n%s";
const char kCannotOpen[] =
    "「%s」は開けません。\n開けるのは http:// か https:// で始まるアドレスと、"
    "ゲームフォルダの中にある文書ファイルだけです。";
const char kOpenerFailed[] = "「%s」を開くプログラムを起動できませんでした。";
}  // namespace

// Run ends with this, and Init calls it when the game systems or the screen buffer fail. The
// buffer pointer is tested and then set to null, so a repeated call skips that step.
void CZelBase::Term() {
  ShutdownGameSystems();
  // The screen effects and the brightness dialog join when they exist.
  DestroyZelNameParts();
  if (m_pScreenBuffer) {
    m_pScreenBuffer->Destroy();
    delete m_pScreenBuffer;
    m_pScreenBuffer = nullptr;
  }
}

bool CZelBase::StartProgram(const char* path, const char* directory) { return SpawnProgram(path, directory); }

// Setup sets m_nRelaunch to 1 only when the install path differs from the running program and can
// be started. If the start fails here, a message is the only result.
void CZelBase::RelaunchInstalled() {
  if (m_nRelaunch != 1) return;
  std::string folder = m_InstallPath.GetDir();
  if (StartProgram(m_InstallPath.c_str(), folder.c_str())) return;
  char text[kPathBufferSize + 128];
  std::snprintf(text, sizeof text, kRelaunchFailed, m_InstallPath.c_str());
  AppMessageBox(text, 0);
}

// Only file is used. A failure gives 0 after a message, which differs for a refused target and for
// an opener that did not start.
int CZelBase::ShellOpen(const char* file, const char*, const char*, int) {
  if (!file) file = "";
  ShellOpenResult result = plat::ShellOpen(file);
  if (result == SHELL_OPENED) return 1;
  char text[768];
  std::snprintf(text, sizeof text, result == SHELL_REFUSED ? kCannotOpen : kOpenerFailed, file);
  AppMessageBox(text, 0);
  return 0;
}

}  // namespace zel
