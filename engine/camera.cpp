/*
 * Looks the main camera up by tag on each call; null when none matches.
 */
#include "engine/camera.h"

#include "engine/object.h"
#include "engine/scene.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* camera : findComponents<Camera>())
        if (camera->object().compareTag("MainCamera")) return camera;
    return nullptr;
}

}  // namespace engine
