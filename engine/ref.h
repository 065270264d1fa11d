// Ref<T>: a handle to an object or component that knows when its target is gone.
//
// The engine owns every object and component; code that keeps one past the current call keeps a
// Ref. A Ref reads as null once its target is destroyed, so a routine, a scheduled call or an SDK
// callback never touches a destroyed object:
//
//     engine::Ref<Text> label = object->addComponent<Text>();
//     ...
//     if (label) label->text = "Loading";
#pragma once

#include <memory>
#include <type_traits>

#include "engine/check.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live engine-owned object or component (anything that derives from Object or Component).
    Ref(T* target) {
        if (target) target_ = std::static_pointer_cast<T>(target->shared_from_this());
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.weak()) {}

    // The target, or null when it is gone.
    T* get() const { return target_.lock().get(); }
    explicit operator bool() const { return !target_.expired(); }
    T* operator->() const {
        T* target = get();
        STUNT_CHECK(target != nullptr);
        return target;
    }
    T& operator*() const { return *operator->(); }

    void reset() { target_.reset(); }
    const std::weak_ptr<T>& weak() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
