// Animation: the two kinds of animation component the scenes use.
//
// Animator is parameter driven: code sets named float and boolean parameters, and whatever the
// animation does with them is the scene's business (the windowed runner reads them to animate,
// headless runs only keep them). LegacyAnimation plays named clips.
//
//     bar->getComponent<engine::Animator>()->setFloat("Barspeed", 10.0);
//     spike->getComponent<engine::LegacyAnimation>()->play("biteLow");
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class Animator : public Component {
public:
    void setFloat(std::string_view name, double value);
    // 0 when the parameter was never set.
    double getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

private:
    std::map<std::string, double, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
};

class LegacyAnimation : public Component {
public:
    // Clips this animation has (set by the scene builder).
    std::vector<std::string> clips;

    // Plays a clip from its start; returns false (and plays nothing) when the clip is unknown.
    bool play(std::string_view clip);
    void stop() { playing_.clear(); }
    // The clip last played, or empty after stop().
    const std::string& playing() const { return playing_; }
    bool isPlaying() const { return !playing_.empty() && enabled(); }

private:
    std::string playing_;
};

}  // namespace engine
