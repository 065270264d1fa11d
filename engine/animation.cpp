#include "engine/animation.h"

#include <algorithm>

namespace engine {

void Animator::setFloat(std::string_view name, double value) { floats_.insert_or_assign(std::string(name), value); }

double Animator::getFloat(std::string_view name) const {
    const auto found = floats_.find(name);
    return found == floats_.end() ? 0.0 : found->second;
}

void Animator::setBool(std::string_view name, bool value) { bools_.insert_or_assign(std::string(name), value); }

bool Animator::getBool(std::string_view name) const {
    const auto found = bools_.find(name);
    return found != bools_.end() && found->second;
}

bool LegacyAnimation::play(std::string_view clip) {
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) return false;
    playing_ = clip;
    return true;
}

}  // namespace engine
