// Scenes and the build list.
//
// The build list maps a build index and a name to a builder function that creates the scene's
// objects. Loading singly destroys the objects of every loaded scene (except those kept across
// scenes) and builds the new one; loading additively builds a scene on top of the loaded ones;
// unloading destroys one scene's objects. Loads and unloads asked for during a frame take effect
// at the end of that frame, in the order asked.
//
//     SceneManager::addToBuild(4, "GUI", buildMenuScene);
//     SceneManager::load("GamePlay");
//     SceneManager::load(2, LoadMode::Additive);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    // Every object of the scene, in creation order.
    const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }
    std::vector<Object*> rootObjects() const;

private:
    friend class World;
    int buildIndex_;
    std::string name_;
    std::vector<std::shared_ptr<Object>> objects_;
};

using SceneBuilder = std::function<void(Scene&)>;
enum class LoadMode { Single, Additive };

class SceneManager {
public:
    static void addToBuild(int buildIndex, std::string name, SceneBuilder builder);
    static int sceneCountInBuild();
    // Build index of a name in the build list; -1 when absent.
    static int buildIndexOf(std::string_view name);

    static void load(int buildIndex, LoadMode mode = LoadMode::Single);
    static void load(std::string_view name, LoadMode mode = LoadMode::Single);
    static void unload(int buildIndex);

    // The scene of the last single load (objects are created there by default); null before any.
    static Scene* activeScene();
    static std::vector<Scene*> loadedScenes();
    static bool isLoaded(int buildIndex);
};

// Every active object of the loaded scenes, in creation order (survivors first).
std::vector<Object*> activeObjects();

// Components of kind T on active objects (enabled ones, for behaviours), in creation order.
template <typename T>
std::vector<T*> findComponents() {
    std::vector<T*> found;
    for (Object* object : activeObjects())
        for (const auto& component : object->components())
            if (auto* match = dynamic_cast<T*>(component.get()); match && match->enabled()) found.push_back(match);
    return found;
}

template <typename T>
T* findComponent() {
    for (Object* object : activeObjects())
        for (const auto& component : object->components())
            if (auto* match = dynamic_cast<T*>(component.get()); match && match->enabled()) return match;
    return nullptr;
}

}  // namespace engine
