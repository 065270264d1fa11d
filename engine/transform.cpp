/*
 * Derives world values by recursion up the parent chain: a getter combines the parent's world
 * value with the local one, and a world setter removes the parent's part and stores what is left
 * as a local value. Nothing is pushed down to children, so moving a parent moves them on their
 * next read. Changes end in touch(), directly or through another setter, which is what
 * chainStamp() relies on.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/object.h"

namespace engine {

Transform* Transform::parent() const {
    Object* parent = owner_->parent();
    return parent ? &parent->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
    const Transform* up = parent();
    localPosition_ = up ? up->inverseTransformPoint(position) : position;
    touch();
}

Quat Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat rotation) {
    const Transform* up = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(up ? glm::inverse(up->rotation()) * rotation : rotation);
    touch();
}

Vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? up->lossyScale() * localScale_ : localScale_;
}

void Transform::translate(Vec3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(Vec3 degrees, Space space) {
    const Quat turn = quatFromEuler(degrees);
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * turn);
        touch();
    } else {
        setRotation(turn * rotation());
    }
}

std::uint64_t Transform::chainStamp() const {
    std::uint64_t newest = stamp_;
    // One counter stamps all transforms, so a change anywhere in the chain gives a larger maximum
    // than before.
    for (const Transform* up = parent(); up; up = up->parent()) newest = std::max(newest, up->stamp_);
    return newest;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move: scale 2, no rotation and position (5, 0, 0) take (1, 0, 0) to
    // (7, 0, 0).
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    const Transform* up = parent();
    return up ? up->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* up = parent();
    const Vec3 inParent = up ? up->inverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return unrotated / localScale_;
}

}  // namespace engine
