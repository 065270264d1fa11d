// Switching the scene objects a screen controller holds: a reference the scene left empty (or
// whose object is gone) is skipped, so a controller works with whatever its scene wired.
#pragma once

#include "engine/object.h"
#include "engine/ref.h"

namespace game {

inline void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace game
