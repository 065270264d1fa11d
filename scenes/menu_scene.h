// The main menu scene "GUI" (build index 4): the MainMenu controller, its panels and buttons,
// and the ad helpers the menu's ads go through.
//
// Layout: the main panel (play, rate, more apps, quit, unlock all levels) with the balance in the
// top-right corner; three level pages of five level buttons each (page 1 with its heading
// `levels`), each page with back and forward buttons; the quit panel; the loading panel, built
// last so it covers every page. Level buttons start locked (child 0 "Open" off, child 1 "Locked"
// on, not clickable); the menu opens them when it starts.
#pragma once

#include "engine/scene.h"

namespace scenes {

void buildMenuScene(engine::Scene& scene);

}  // namespace scenes
