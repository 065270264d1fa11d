// Animation: the two kinds of animation component the scenes use, and the simple transform
// motions that make them visible.
//
// Animator is parameter driven: code sets named float and boolean parameters. LegacyAnimation
// plays named clips. Neither moves the object itself (its transform stays what game code and
// physics make it); each offers a pose() that the window puts on top of the object's transform
// when drawing it and its children. A Motion gives a boolean parameter or a clip its look: a
// sway of position, angles and size around the rest pose, in scaled time (so it freezes while
// the game is paused). Parameters and clips without a motion only keep their state.
//
//     auto* anim = fish->addComponent<engine::LegacyAnimation>();
//     anim->clips = {"biteLow", "swim"};
//     anim->motions["biteLow"] = {.move = {0, 0, 0.4}, .turn = {-20, 0, 0}, .period = 0.5, .once = true};
//     anim->motions["swim"] = {.turn = {0, 15, 0}, .period = 1.2};
//     anim->play("biteLow");
//
//     bar->getComponent<engine::Animator>()->setFloat("Barspeed", 10.0);
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// An offset from an object's rest pose, in the object's own axes.
struct Pose {
    Vec3 position{0.0};
    Quat rotation = identityRotation();
    Vec3 scale{1.0};  // a factor on the object's scale
};

struct Motion {
    Vec3 move{0.0};       // metres: the furthest the object moves from rest
    Vec3 turn{0.0};       // degrees: the furthest it turns (Euler angles)
    double grow = 0.0;    // the furthest its size changes, as a share (0.2: up to 20 % larger)
    double period = 1.0;  // scaled seconds of one sway out and back (> 0)
    bool once = false;    // once: out to the furthest and back a single time, then at rest

    // The pose `seconds` after the motion began: out and back along a sine, then (once) rest.
    Pose at(double seconds) const;
};

class Animator : public Component {
public:
    // Motions shown while a boolean parameter of that name is true.
    std::map<std::string, Motion, std::less<>> motions;

    void setFloat(std::string_view name, double value);
    // 0 when the parameter was never set.
    double getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // The motions of the true parameters, each from when it turned true, put together; rest when
    // disabled.
    Pose pose() const;

private:
    std::map<std::string, double, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, double, std::less<>> trueSince_;  // scaled time a parameter turned true
};

class LegacyAnimation : public Component {
public:
    // Clips this animation has (set by the scene builder), and the motions that show them.
    std::vector<std::string> clips;
    std::map<std::string, Motion, std::less<>> motions;

    // Plays a clip from its start; returns false (and plays nothing) when the clip is unknown.
    bool play(std::string_view clip);
    void stop() { playing_.clear(); }
    // The clip last played, or empty after stop().
    const std::string& playing() const { return playing_; }
    bool isPlaying() const { return !playing_.empty() && enabled(); }

    // The playing clip's motion since it was played; rest when stopped or disabled.
    Pose pose() const;

private:
    std::string playing_;
    double playedAt_ = 0.0;  // scaled time
};

}  // namespace engine
