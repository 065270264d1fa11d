// Transform: where an object is. Local position, rotation and scale are relative to the parent;
// the world values are derived through the parent chain on every call (no caches to go stale).
// A caller that keeps a world value of its own can tell whether it may still hold by the chain's
// change stamp (chainStamp).
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {

class Object;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) {
        localPosition_ = position;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation) {
        localRotation_ = glm::normalize(rotation);
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) {
        localScale_ = scale;
        touch();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = quatFromEuler(degrees);
        touch();
    }

    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    // Product of the scales up the chain (exact only without rotated, non-uniform parents).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Moves by `offset`, given in this transform's own axes (Self) or in world axes.
    void translate(Vec3 offset, Space space = Space::Self);
    // Turns by Euler angles in degrees about its own axes (Self) or the world axes.
    void rotate(Vec3 degrees, Space space = Space::Self);

    // Turns so that forward points at `worldPoint`, up as close to `up` as it can.
    void lookAt(Vec3 worldPoint, Vec3 up = Vec3(0.0, 1.0, 0.0)) {
        setRotation(lookRotation(worldPoint - position(), up));
    }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Grows whenever a local value of this transform or of one up its parent chain is set, or
    // the chain is re-parented: equal stamps mean the world values are the same as before.
    std::uint64_t chainStamp() const;

private:
    friend class Object;  // stamps the transform of a re-parented object

    // Every change takes the next value of one counter shared by all transforms.
    void touch() { stamp_ = ++changes_; }

    static inline std::uint64_t changes_ = 0;
    std::uint64_t stamp_ = 0;
    Object* owner_;
    Vec3 localPosition_{0.0};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1.0};
};

}  // namespace engine
