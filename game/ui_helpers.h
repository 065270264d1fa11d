// Small UI and showroom helpers.
//
// UITextTypeWriterF: reveals the text its scene gave a text element one character at a time.
//
// When the object is first switched on it takes the element's text as the story, empties the
// element and appends one character every 0.00125 scaled seconds (in practice one a frame); the
// reveal stands still while the time scale is 0 and runs once. Text written by others meanwhile
// stays, and the remaining characters follow it. showWhole() puts the rest of the story up at once
// (a tap on a text being typed), and the reveal ends.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

class UITextTypeWriterF : public engine::Behaviour {
public:
    static constexpr double kCharacterSeconds = 0.00125;

    engine::Ref<engine::Text> txt;
    std::string story;

    void awake() override;
    // The characters not yet revealed, all at once.
    void showWhole();

private:
    engine::Routine playText();
    std::size_t shown_ = 0;  // bytes of `story` revealed
};

// CarSelectPositions: on a showroom object; whenever it is switched off it goes back to height 35,
// keeping its horizontal position.
class CarSelectPositions : public engine::Behaviour {
public:
    static constexpr double kHeight = 35.0;

    void onDisable() override;
};
