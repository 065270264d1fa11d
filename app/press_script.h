// PressScript: the buttons a headless run presses, as a player would, from the command line.
//
//     stunt --headless --press 0.5:On_tickbutton --press 0.5:On_consentokbutton --press 40:LevelSelection:0
//
// Each press names a time in seconds since launch, the operation its button is bound to, and the
// button's argument where it has one. From its time on it is tried every frame until a button bound
// to it can be clicked, and then it is done; presses do not wait for one another, so a press
// whose button never appears (the consent screen of a later launch) simply never happens.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace app {

class PressScript {
public:
    // Adds "SECONDS:OPERATION[:ARGUMENT]"; fails on anything else.
    engine::Status add(std::string_view text);
    // Presses what is due and can be pressed; call once before each frame.
    void pressDue(double seconds);

private:
    struct Press {
        double at = 0.0;
        std::string operation;
        std::optional<int> argument;
        bool done = false;
    };
    std::vector<Press> presses_;
};

}  // namespace app
