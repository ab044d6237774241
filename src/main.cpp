// The executable's entry: the engine on the desktop (GTK) backend. The game
// folder is the folder the program is started in.
#include <string>

#include "app/AppBase.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/resource.h"
#include "platform/shell.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  plat::SetProcessArgs(argc, argv);
  if (!plat::InstallGtkBackend(&argc, &argv)) return 1;
  plat::SetShellOpenImpl(plat::DesktopShellOpen);
  std::string first = plat::GetArg(1);
  return zel::WinMain(plat::GetModuleHandleA(nullptr), nullptr, first.data(), plat::SW_SHOW);
}
