// The menu resources' texts.
#pragma once

namespace zel {

// The menu text of resource id (101 or 102); null for any other.
const char* MenuText(int id, unsigned* size);

}  // namespace zel
