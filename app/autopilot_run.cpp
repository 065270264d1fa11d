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

}  // namespace

AutopilotRun::AutopilotRun(int level) {
    auto press = [](const char* operation) { return [operation] { return engine::Ui::press(operation); }; };
    steps_.push_back([level] {
        // A first launch asks for consent on its first screen: tick it and confirm, as a new
        // player does (each press is refused while its button is not on screen).
        engine::Ui::press("On_tickbutton");
        engine::Ui::press("On_consentokbutton");
        // The boot may show a house full-screen ad first: close it, as a player does.
        engine::Ui::press("on_CloseButton");
        engine::Ui::press("OnSceneExitbtn");
        if (!engine::Ui::findButton("OnPlay")) return false;  // the menu is not open yet
        return level <= engine::Prefs::getInt(game::keys::kCompare) || engine::Ui::press("UnloackLevels");
    });
    steps_.push_back(press("OnPlay"));
    for (int page = 0; page < level / MainMenu::kLevelsPerPage; ++page)
        steps_.push_back(press(MainMenu::kLevelPages[page].nextOperation));
    steps_.push_back([level] { return engine::Ui::press("LevelSelection", level); });
    // In the garage: back to model 0, the car the player sees (each press of the previous-car
    // button shows the previous model a frame later).
    steps_.push_back([] {
        const engine::Object* shown = shownCar();
        if (!shown || !engine::Ui::findButton("PreviousModleBtn")) return false;
        if (shown->name() == "Car0") return true;
        engine::Ui::press("PreviousModleBtn");
        return false;
    });
    steps_.push_back(press("ModleSelctionBtn"));
    steps_.push_back([] {
        if (carUnderControl()) return true;
        engine::Ui::press("game_start");  // the one-time tip, when it shows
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
