// Showing and hiding a screen's optional objects.
#pragma once

#include "platform/game_object.h"

namespace ZeltViewGraphics {

// Sets `object` active or inactive; a reference the scene left unset is skipped.
inline void Show(const Kelo::Platform::Ref<Kelo::Platform::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace ZeltViewGraphics
