// The program's own resources (menus, icon, and what the glyph and effect work
// adds), linked into the executable and registered with the module.
#pragma once

namespace zel {

// Registers every resource with the program's module; WinMain does it first.
void InstallResources();

}  // namespace zel
