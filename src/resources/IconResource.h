// The icon resource's data.
#pragma once

namespace zel {

const void* IconData(unsigned* size);

}  // namespace zel
