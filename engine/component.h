// Component: a piece of an object (a behaviour, a text, a camera...). Components are created with
// Object::addComponent and owned by their object; they die with it.
//
// `enabled` switches a component on and off without touching its object. For behaviours it
// decides whether frame hooks run; other components (texts, images) are drawn only when enabled.
#pragma once

#include <memory>

namespace engine {

class Object;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the scene.
    bool isActiveAndEnabled() const;

private:
    friend class Object;
    friend class World;
    // Called by setEnabled when the value changes; behaviours turn this into onEnable/onDisable.
    virtual void enabledChanged() {}

    Object* object_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
