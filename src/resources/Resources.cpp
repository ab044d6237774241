/*
 * Builds a table of two menu texts and the icon on the first call, then registers that same table
 * with the platform layer on each call.
 */
#include "resources/Resources.h"

#include "platform/resource.h"
#include "resources/IconResource.h"
#include "resources/MenuResources.h"

namespace zel {

void InstallResources() {
  static plat::ResourceEntry table[3];
  static bool built = false;
  if (!built) {
    unsigned size = 0;
    const char* m102 = MenuText(102, &size);
    table[0] = {plat::RT_MENU, plat::MAKEINTRESOURCEA(102), m102, size};
    // size is reused, so each row must be filled before the next lookup overwrites it.
    const char* m101 = MenuText(101, &size);
    table[1] = {plat::RT_MENU, plat::MAKEINTRESOURCEA(101), m101, size};
    const void* icon = IconData(&size);
    table[2] = {plat::RT_GROUP_ICON, plat::MAKEINTRESOURCEA(135), icon, size};
    built = true;
  }
  plat::RegisterModuleResources(table, sizeof table / sizeof table[0]);
}

}  // namespace zel
