#include "app/autopilot_run.h"

#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/autopilot.h"
#include "game/main_menu.h"
#include "game/progress.h"
#include "physics/vehicle.h"

namespace app {

namespace {

// The car model the garage shows: the active object tagged "Player".
const engine::Object* shownCar() { return engine::findObjectWithTag("Player"); }

// The player's car once game_start has handed it its controls.
bool carUnderControl() {
    for (engine::Object* car : engine::findObjectsWithTag("Player"))
        if (auto* vehicle = car->getComponent<physics::VehicleController>(); vehicle && vehicle->canControl)
            return true;
    return false;
}

// The menu's first openings show panels over it (privacy, welcome, rate, daily bonus): a player goes
// on from each with its back button. True once nothing covers the menu.
bool clearMenu() {
    if (engine::Ui::reachableButton("OnPlay")) return true;
    engine::Ui::pressBack();
    return false;
}

}  // namespace

AutopilotRun::AutopilotRun(int level) {
    auto press = [](const char* operation) { return [operation] { return engine::Ui::tap(operation); }; };
    steps_.push_back([level] {
        // A first launch asks for consent on its first screen: tick it and confirm, as a new
        // player does (each press is refused while its button is not on screen).
        engine::Ui::tap("On_tickbutton");
        engine::Ui::tap("On_consentokbutton");
        // The boot may show a house full-screen ad first: close it, as a player does.
        engine::Ui::tap("on_CloseButton");
        engine::Ui::tap("OnSceneExitbtn");
        return engine::Ui::findButton("OnPlay") != nullptr;  // the menu is open
    });
    steps_.push_back([level] {
        return clearMenu() &&
               (level <= engine::Prefs::getInt(game::keys::kCompare) || engine::Ui::tap("UnloackLevels"));
    });
    steps_.push_back([] { return clearMenu() && engine::Ui::tap("OnPlay"); });
    for (int page = 0; page < level / MainMenu::kLevelsPerPage; ++page)
        steps_.push_back(press(MainMenu::kLevelPages[page].nextOperation));
    steps_.push_back([level] { return engine::Ui::tap("LevelSelection", level); });
    // In the garage: back to model 0, the car the player sees (each press of the previous-car
    // button shows the previous model a frame later).
    steps_.push_back([] {
        const engine::Object* shown = shownCar();
        if (!shown || !engine::Ui::findButton("PreviousModleBtn")) return false;
        if (shown->name() == "Car0") return true;
        engine::Ui::tap("PreviousModleBtn");
        return false;
    });
    steps_.push_back(press("ModleSelctionBtn"));
    steps_.push_back([] {
        if (carUnderControl()) return true;
        engine::Ui::tap("game_start");  // the one-time tip, when it shows
        return false;
    });
    steps_.push_back([] {
        game::Autopilot::engage(true);
        return true;
    });
}

void AutopilotRun::step() {
    if (next_ < steps_.size() && steps_[next_]()) ++next_;
}

}  // namespace app
