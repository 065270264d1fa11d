/*
 * Passes the static scene calls on to the World that World::get() returns, which holds the build
 * list and the loaded scenes. A load by name is first turned into a build index, so both forms end
 * in the same request.
 */
#include "engine/scene.h"

#include "engine/world.h"

namespace engine {

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> roots;
    // Filtering in place keeps the roots in creation order; the pointers are borrowed, as the
    // scene keeps ownership.
    for (const auto& object : objects_)
        if (!object->parent()) roots.push_back(object.get());
    return roots;
}

void SceneManager::addToBuild(int buildIndex, std::string name, SceneBuilder builder) {
    World::get().addToBuild(buildIndex, std::move(name), std::move(builder));
}
int SceneManager::sceneCountInBuild() { return World::get().sceneCountInBuild(); }
int SceneManager::buildIndexOf(std::string_view name) { return World::get().buildIndexOf(name); }

void SceneManager::load(int buildIndex, LoadMode mode) { World::get().requestLoad(buildIndex, mode); }

void SceneManager::load(std::string_view name, LoadMode mode) {
    const int index = World::get().buildIndexOf(name);
    // An unknown name comes back as -1, which must not be passed on as a build index.
    STUNT_CHECK(index >= 0);
    World::get().requestLoad(index, mode);
}

void SceneManager::unload(int buildIndex) { World::get().requestUnload(buildIndex); }
Scene* SceneManager::activeScene() { return World::get().activeScene(); }
std::vector<Scene*> SceneManager::loadedScenes() { return World::get().loadedScenes(); }

bool SceneManager::isLoaded(int buildIndex) {
    for (Scene* scene : World::get().loadedScenes())
        if (scene->buildIndex() == buildIndex) return true;
    return false;
}

}  // namespace engine
