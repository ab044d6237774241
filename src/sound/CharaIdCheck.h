// The character-identification object (voice names to character slots, lip
// sync). Only its existence is needed at start-up yet.
#pragma once

#include "app/common.h"

namespace zel {

class CCharaIdCheck {
 public:
  CCharaIdCheck() = default;
  virtual ~CCharaIdCheck() = default;
};

}  // namespace zel
