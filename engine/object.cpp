/*
 * Keeps an object's place in the hierarchy and forwards the rest to World. The parent and child
 * links are plain pointers that setParent changes in step; path climbs them and findChild descends
 * them by name. Activation, components, creation and destruction go through World::get(), whose
 * list of active objects also serves the lookups by name and tag.
 */
#include "engine/object.h"

#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

Object::Object(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}
Object::~Object() = default;

void Object::setActive(bool active) { World::get().setActive(*this, active); }

// Climbs from the object itself, so a flag on an ancestor counts for everything below it.
bool Object::isDestroyRequested() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->destroyRequested_ || o->destroyed_) return true;
    return false;
}

void Object::attach(std::shared_ptr<Component> component, unsigned hooks) {
    World::get().attach(*this, std::move(component), hooks);
}

void Object::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    // The climb starts at the new parent, so an object can go neither under itself nor under its
    // own descendant; the upward walks here need that to end.
    for (Object* up = parent; up; up = up->parent_) STUNT_CHECK(up != this);  // no cycles
    // Read before the links change, as the world place depends on the parent being left.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_.touch();
    if (keepWorld) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
    }
    // Activity follows the new parent; the world delivers enable / disable calls.
    World::get().parentChanged(*this);
}

std::string Object::path() const {
    std::string result = name_;
    for (const Object* up = parent_; up; up = up->parent_) result = up->name_ + "/" + result;
    return result;
}

// Takes one name per round: "Panel/Button" finds Panel among the children, then Button among
// Panel's. The first child of a name wins, and a later namesake is not tried if the rest fails. An
// empty path gives the object itself.
Object* Object::findChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Object* next = nullptr;
        for (const Object* child : at->children_)
            if (child->name_ == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

Object* createObject(std::string name, Object* parent) { return World::get().createObject(std::move(name), parent); }

void destroy(Object* object) {
    if (object) World::get().destroyLater(*object);
}

void keepAcrossScenes(Object* object) {
    if (object) World::get().keepAcrossScenes(*object);
}

Object* findObject(std::string_view name) {
    for (Object* object : World::get().activeObjects())
        if (object->name() == name) return object;
    return nullptr;
}

Object* findObjectWithTag(std::string_view tag) {
    for (Object* object : World::get().activeObjects())
        if (object->compareTag(tag)) return object;
    return nullptr;
}

std::vector<Object*> findObjectsWithTag(std::string_view tag) {
    std::vector<Object*> found;
    for (Object* object : World::get().activeObjects())
        if (object->compareTag(tag)) found.push_back(object);
    return found;
}

void buildTogether(const std::function<void()>& build) { World::get().buildTogether(build); }

std::vector<Object*> activeObjects() { return World::get().activeObjects(); }

}  // namespace engine
