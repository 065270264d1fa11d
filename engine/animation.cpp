/*
 * Turns stored parameters and clip names into offsets from rest, computed afresh from the scaled
 * clock on each call. The components record only when a parameter turned true or a clip began;
 * Motion::at converts the elapsed time into a pose.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/check.h"
#include "engine/time.h"

namespace engine {

Pose Motion::at(double seconds) const {
    STUNT_CHECK(period > 0.0);
    const double phase = seconds / period;
    // Past its period a single motion stays at rest. With period 0.5 it is furthest out at 0.25 s
    // and back at 0.5 s; without this return the sine would carry on to the other side.
    if (once && phase >= 1.0) return {};
    // Once: a single bump out and back; looping: a sway to either side.
    const double w = once ? std::sin(glm::pi<double>() * phase) : std::sin(glm::two_pi<double>() * phase);
    return {move * w, quatFromEuler(turn * w), Vec3(1.0 + grow * w)};
}

namespace {
// Applies `b` after `a`, both offsets from rest.
Pose combine(const Pose& a, const Pose& b) {
    return {a.position + b.position, a.rotation * b.rotation, a.scale * b.scale};
}
}  // namespace

void Animator::setFloat(std::string_view name, double value) { floats_.insert_or_assign(std::string(name), value); }

double Animator::getFloat(std::string_view name) const {
    const auto found = floats_.find(name);
    return found == floats_.end() ? 0.0 : found->second;
}

void Animator::setBool(std::string_view name, bool value) {
    // The start time is taken only on the change to true, so repeating true does not restart the
    // motion. It must precede the write to bools_.
    if (value && !getBool(name)) trueSince_.insert_or_assign(std::string(name), Time::time());
    bools_.insert_or_assign(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    const auto found = bools_.find(name);
    return found != bools_.end() && found->second;
}

Pose Animator::pose() const {
    Pose pose;
    if (!enabled()) return pose;
    for (const auto& [name, motion] : motions)
        if (getBool(name)) pose = combine(pose, motion.at(Time::time() - trueSince_.find(name)->second));
    return pose;
}

bool LegacyAnimation::play(std::string_view clip) {
    // An unknown clip leaves the one already playing untouched.
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) return false;
    playing_ = clip;
    playedAt_ = Time::time();
    return true;
}

Pose LegacyAnimation::pose() const {
    if (!isPlaying()) return {};
    const auto motion = motions.find(playing_);
    return motion == motions.end() ? Pose{} : motion->second.at(Time::time() - playedAt_);
}

}  // namespace engine
