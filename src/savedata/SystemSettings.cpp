#include "savedata/SystemSettings.h"

namespace zel {

int WindowMode = 1;

}  // namespace zel
