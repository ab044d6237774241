// The message windows' side of what the interpreter hands over for text lines,
// window selections and empty lines (script/ScenePresentHooks.h).
#pragma once

namespace zel {

// Installs the message windows' functions into the table in use; the backlog
// and choice entries stay as they are.
void InstallSceneTextHooks();

}  // namespace zel
