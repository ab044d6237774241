#include "sound/CharaIdCheck.h"
