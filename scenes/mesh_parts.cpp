/*
 * Moves meshes passed by value into shared, read-only storage and puts them on new objects for
 * drawing.
 */
#include "scenes/mesh_parts.h"

#include "engine/mesh.h"

namespace scenes {

std::shared_ptr<const engine::Mesh> sharedMesh(engine::Mesh mesh) {
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

// `at` is relative to `parent`; each call allocates its own mesh, so objects made here don't share
// one.
engine::Object* meshObject(const char* name, engine::Object* parent, engine::Mesh mesh, engine::Vec3 at) {
    engine::Object* object = engine::createObject(name, parent);
    object->transform().setLocalPosition(at);
    object->addComponent<engine::MeshRenderer>()->mesh = sharedMesh(std::move(mesh));
    return object;
}

}  // namespace scenes
