// Mesh parts: the 3D pieces of scene builders, each a mesh of its own on a named object.
//
//     scenes::meshObject("Post", arch, engine::Mesh::box({0.5, 7.0, 0.5}, kSteel), {7.5, 3.0, 0.0});
#pragma once

#include <memory>

#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/object.h"

namespace scenes {

// A mesh, shared by whatever draws or collides with it.
std::shared_ptr<const engine::Mesh> sharedMesh(engine::Mesh mesh);
// An object named `name` under `parent` at local position `at`, showing `mesh`.
engine::Object* meshObject(const char* name, engine::Object* parent, engine::Mesh mesh, engine::Vec3 at);

}  // namespace scenes
