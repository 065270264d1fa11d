/*
 * Ties a component to its owning object's transform and active state, and notifies subclasses when
 * the enabled flag changes.
 */
#include "engine/component.h"

#include "engine/object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Runs after the store, so an override calling enabled() gets the new value.
    enabledChanged();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy() && !object_->isDestroyed();
}

}  // namespace engine
