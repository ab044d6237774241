/*
 * Defines the message colour and shadow words, zero until set.
 */
#include "scene/SceneWords.h"

namespace zel {

COLORREF TextColor = 0;
uint32_t ShadowWord = 0;

}  // namespace zel
