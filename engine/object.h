// Object: a named thing in a scene with a tag, an active flag, a place in a hierarchy, a transform
// and components.
//
// Objects are created in a scene and owned by it; code keeps Ref<Object> (engine/ref.h) to hold
// on to one. "Active in the scene" means the object and all its parents are active. Destroying an
// object takes effect at the end of the frame (its children go with it); until then it is still
// there and runs as usual.
//
//     Object* panel = engine::createObject("PausePanel");
//     auto* label = panel->addComponent<engine::Text>();
//     panel->setActive(false);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class Scene;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(std::string name, Scene& scene);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching off calls onDisable on enabled behaviours below and stops their routines;
    // switching on calls awake (first time) and onEnable.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // Re-parents (null: to the root of its scene). keepWorld keeps the world position and rotation.
    // Under a parent of another scene, the object and its children move to that scene.
    void setParent(Object* parent, bool keepWorld = true);
    // Names from the root of its scene down to it ("Canvas/MainPanel").
    std::string path() const;
    // A descendant by path of names ("Panel/Button"); null when there is none.
    Object* findChild(std::string_view path) const;

    Scene& scene() const { return *scene_; }
    // True while its destruction is being carried out (its onDisable and onDestroy hooks run).
    bool isDestroyed() const { return destroyed_; }
    // True once destroy() was asked for it or a parent, though it lives until the end of the frame.
    bool isDestroyRequested() const;

    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        unsigned hooks = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) hooks = frameHooksOf<T>();
        attach(std::move(component), hooks);
        return raw;
    }

    // The first component of kind T on this object, or null.
    template <typename T>
    T* getComponent() const {
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> matches;
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) matches.push_back(match);
        return matches;
    }
    // The first T on this object or below it, depth first; inactive objects only when asked.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* own = getComponent<T>()) return own;
        for (Object* child : children_)
            if (auto* match = child->getComponentInChildren<T>(includeInactive)) return match;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    void attach(std::shared_ptr<Component> component, unsigned hooks);

    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Transform transform_{*this};
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyRequested_ = false;
};

// Creates an object in the scene being built, or else in the active scene, optionally under a
// parent (then in the parent's scene).
Object* createObject(std::string name, Object* parent = nullptr);

// Destroys the object and everything below it at the end of the frame.
void destroy(Object* object);

// Keeps the object's root (and so the object) alive across single scene loads.
void keepAcrossScenes(Object* object);

// The first active object with this name, in the loaded scenes; null when there is none.
Object* findObject(std::string_view name);
// The first active object with this tag; null when there is none.
Object* findObjectWithTag(std::string_view tag);
std::vector<Object*> findObjectsWithTag(std::string_view tag);

// Runs `build` so that the objects it creates get their awake and onEnable calls only when it
// returns, in creation order: the way scene builders and templates make whole object trees whose
// references are wired before any behaviour wakes.
void buildTogether(const std::function<void()>& build);

}  // namespace engine
