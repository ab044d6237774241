// Inside the layer: the headless backend object.
#pragma once

#include "platform/winmodel.h"

namespace plat::detail {

Backend& HeadlessBackendInstance();

}  // namespace plat::detail
