// Included by every engine source: the Windows-shaped types of the platform
// layer are visible unqualified inside namespace zel.
#pragma once

#include "platform/wintypes.h"

namespace zel {
using namespace ::plat;
}  // namespace zel
