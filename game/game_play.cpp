/*
 * Runs the gameplay scene: the garage where a car is picked or bought, the placing of the level,
 * and the buttons used while driving. start() resets time and sound, shows the stored model and
 * places the level. The garage buttons change ModleNum and finish in CarCheck(), which offers
 * buying or selecting that model. ModleSelctionBtn() stores the choice, and game_start() swaps the
 * cameras and gives the car its controls. Level, cash and ownership live in engine::Prefs, which
 * is how a choice made here reaches the next load of the scene.
 */
#include "game/game_play.h"

#include <string>

#include "engine/application.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/car_prices.h"
#include "game/level_setup.h"
#include "game/player_controler.h"
#include "game/player_panels.h"
#include "game/progress.h"
#include "game/scene_names.h"
#include "game/scene_objects.h"
#include "game/screen_ads.h"
#include "mediation/ad_calling.h"
#include "physics/mobile_input.h"

using game::setActive;

namespace {
// Loads a scene singly, then hides the big banner, as every leaving button does.
void loadScene(const char* name) {
    engine::SceneManager::load(name);
    game::hideBigBanner();
}
}  // namespace

void Game_Play::start() {
    if (restart_chance) restart_chance->text = std::to_string(restart_no);
    if (engine::Prefs::getInt(game::keys::kCarsUnlocked) == 1) setActive(unlockcarbtn, false);
    // OnPause() leaves time slowed and sound off, and the restart buttons load the scene without
    // undoing that, so both are put back here.
    engine::Time::setTimeScale(1.0);
    engine::Application::setListenerVolume(1.0f);
    ModleNum = engine::Prefs::getInt(game::keys::kModel);
    // The store only ever holds a model the garage can reach; anything else shows model 0
    // rather than indexing past the list.
    if (ModleNum < 0 || ModleNum >= int(CarModle.size())) ModleNum = 0;
    if (!CarModle.empty()) setActive(CarModle[std::size_t(ModleNum)], true);
    showCash();
    LevelSelection();
}

// Set again every frame, so a different rate set elsewhere lasts only until the next update.
void Game_Play::update() { engine::Application::setTargetFrameRate(kTargetFrameRate); }

void Game_Play::showCash() {
    if (cash) cash->text = std::string(" ").append(std::to_string(engine::Prefs::getInt(game::keys::kCash)));
}

// ---- Driving ----------------------------------------------------------------------------------

void Game_Play::OnPause() {
    setActive(RcPanel, false);
    engine::Time::setTimeScale(kPausedTimeScale);
    setActive(PausePanel, true);
    engine::Application::setListenerVolume(0.0f);
    AdCalling::showAd("selection");
}

void Game_Play::OnResume() {
    setActive(RcPanel, true);
    setActive(PausePanel, false);
    engine::Time::setTimeScale(1.0);
    engine::Application::setListenerVolume(1.0f);
    game::requestSmartBanner();
    game::hideBigBanner();
}

void Game_Play::Controls_Setting() {
    engine::Time::setTimeScale(kPausedTimeScale);
    setActive(SettingPanel, true);
}

void Game_Play::Close_Setting() {
    engine::Time::setTimeScale(1.0);
    setActive(SettingPanel, false);
}

void Game_Play::Buttons_C() {
    physics::MobileInput::setMode(physics::MobileInputMode::Buttons);
    Close_Setting();
}

void Game_Play::Tilt_C() {
    physics::MobileInput::setMode(physics::MobileInputMode::Tilt);
    Close_Setting();
}

void Game_Play::Steering_C() {
    physics::MobileInput::setMode(physics::MobileInputMode::SteeringWheel);
    Close_Setting();
}

void Game_Play::OnRestart() { loadScene(game::kGameplaySceneName); }

void Game_Play::OnCompleteRestart() {
    // LevelSelection() reads this number when the scene starts again, so it has to be stored
    // before the load.
    engine::Prefs::setInt(game::keys::kLevelNumber,
                          game::keys::saturatingAdd(engine::Prefs::getInt(game::keys::kLevelNumber), -1));
    loadScene(game::kGameplaySceneName);
}

void Game_Play::OnHome() { loadScene(game::kMenuSceneName); }

void Game_Play::OnNext() { loadScene(game::kMenuSceneName); }

void Game_Play::Reset_car() {
    // With no chances left the button does nothing, which also keeps the count from going below 0.
    if (restart_no == 0) return;
    --restart_no;
    if (restart_chance) restart_chance->text = std::to_string(restart_no);
    if (Player_Panels::Player_CarScript) Player_Panels::Player_CarScript->restart_car();
    if (physics::VehicleController* vehicle = shownVehicle())
        if (auto* stunt = vehicle->object().getComponent<Player_Controler>()) stunt->carReset();
}

physics::VehicleController* Game_Play::shownVehicle() const {
    // start() leaves ModleNum at 0 even when the list is empty, so the index is checked here too.
    // Callers take null as no car and skip their work.
    if (ModleNum < 0 || ModleNum >= int(CarModle.size()) || !CarModle[std::size_t(ModleNum)]) return nullptr;
    return CarModle[std::size_t(ModleNum)]->getComponent<physics::VehicleController>();
}

void Game_Play::cameraReverse() {
    if (physics::VehicleController* vehicle = shownVehicle()) vehicle->cameraReverse = true;
}

void Game_Play::LevelSelection() {
    const game::LevelSetup* setup = game::levelSetup(engine::Prefs::getInt(game::keys::kLevelNumber));
    if (!setup) return;
    // The list is indexed by the set-up's levelObject, not by the stored level number.
    if (std::size_t(setup->levelObject) < levels.size()) setActive(levels[std::size_t(setup->levelObject)], true);
    if (Endpoint) {
        Endpoint->transform().setPosition(setup->endPoint);
        Endpoint->transform().setEulerAngles({0.0, setup->endYaw, 0.0});
    }
    // The height is optional; without one the boundary stays where it is.
    if (setup->boundaryY && boundery) boundery->transform().setPosition({0.0, *setup->boundaryY, 0.0});
}

// ---- Garage -----------------------------------------------------------------------------------

void Game_Play::showOnly(int model) {
    for (int i = 0; i < int(CarModle.size()); ++i) setActive(CarModle[std::size_t(i)], i == model);
    ModleNum = model;
}

void Game_Play::NextModleBtn() {
    // A switch is still waiting. A second routine would move ModleNum again after the range check
    // below had already passed, and could run off the list.
    if (switching_) return;
    if (ModleNum < kModelCount - 1) {
        switching_ = true;
        startRoutine(showNextModel());
        return;
    }
    // Past the last model the garage wraps to the first at once, without the wait.
    showOnly(0);
    CarCheck();
}

engine::Routine Game_Play::showNextModel() {
    co_await engine::WaitSeconds{kModelSwitchWait};
    // Going forward, the old car stays in view through the wait; going back, PreviousModleBtn()
    // hides it before the wait begins. ModleNum must still be the old index here.
    setActive(CarModle[std::size_t(ModleNum)], false);
    ++ModleNum;
    setActive(CarModle[std::size_t(ModleNum)], true);
    switching_ = false;
    CarCheck();
}

void Game_Play::PreviousModleBtn() {
    if (switching_) return;
    if (ModleNum > 0) {
        setActive(CarModle[std::size_t(ModleNum)], false);
        switching_ = true;
        startRoutine(showPreviousModel());
        return;
    }
    showOnly(kModelCount - 1);
    CarCheck();
}

engine::Routine Game_Play::showPreviousModel() {
    co_await engine::WaitSeconds{kModelSwitchWait};
    --ModleNum;
    setActive(CarModle[std::size_t(ModleNum)], true);
    // Cleared only once ModleNum and the visible car agree again, so the next press starts from a
    // settled state.
    switching_ = false;
    CarCheck();
}

void Game_Play::CarCheck() {
    // Model 0 is owned without a stored key. For the others the range test comes first, so a key
    // is looked up only for models that can be owned.
    const bool owned = ModleNum == 0 || (ModleNum >= 1 && ModleNum <= game::keys::kLastOwnableModel &&
                                         engine::Prefs::getInt(game::keys::carKey(ModleNum)) == 1);
    setActive(buybtn, !owned);
    setActive(Selectbtn, owned);
    setActive(LockImage, !owned);
    if (owned) return;
    if (const game::CarPrice* price = game::carPrice(ModleNum); price && CashRequired)
        CashRequired->text = price->shown;
}

void Game_Play::buyCars() {
    const game::CarPrice* price = game::carPrice(ModleNum);
    const int balance = engine::Prefs::getInt(game::keys::kCash);
    // The balance may equal the charge: 2500 against a charge of 2500 leaves 0. A model without a
    // price takes the other branch, as a balance too low does.
    if (price && balance >= price->charged) {
        {
            engine::Prefs::Transaction purchase;  // never the cash spent without the car, or the reverse
            engine::Prefs::setInt(game::keys::kCash, balance - price->charged);
            engine::Prefs::setInt(game::keys::carKey(ModleNum), 1);
        }
        // The block above has ended the transaction by now, so the label is read from the finished
        // purchase.
        showCash();
        setActive(buybtn, false);
        setActive(PurchasedText, true);
    } else {
        setActive(LowCashText, true);
    }
    // One timer clears both messages, whichever of them was shown.
    invoke("textoff", kMessageSeconds, [this] { textoff(); });
    // Reads back the key just stored, so a purchase replaces the lock and buy button with the
    // select button, while a refused one leaves them.
    CarCheck();
}

void Game_Play::textoff() {
    setActive(PurchasedText, false);
    setActive(LowCashText, false);
}

void Game_Play::ModleSelctionBtn() {
    engine::Prefs::setInt(game::keys::kModel, ModleNum);
    const int tip = engine::Prefs::getInt(game::keys::kTip);
    setActive(CarSelectionPanel, false);
    // Once the tip has been shown, driving starts straight away. The first time, the tip panel
    // opens under kTipTimeScale instead, and the car gets its controls only when game_start() is
    // called later.
    if (tip != 0) {
        game_start();
        return;
    }
    setActive(TipPanel, true);
    engine::Time::setTimeScale(kTipTimeScale);
    engine::Prefs::setInt(game::keys::kTip, 1);
}

void Game_Play::game_start() {
    setActive(TipPanel, false);
    engine::Time::setTimeScale(1.0);
    setActive(RcPanel, true);
    setActive(rccam, true);
    setActive(carscam, false);
    // Only the car in view gets the controls, as shownVehicle() goes by ModleNum.
    if (physics::VehicleController* vehicle = shownVehicle()) vehicle->canControl = true;
}

void Game_Play::UnlockCar() {
    {
        // The flag that start() reads to hide the unlock button and the keys CarCheck() reads for
        // ownership change as one, so neither is stored without the other.
        engine::Prefs::Transaction unlock;
        engine::Prefs::setInt(game::keys::kCarsUnlocked, 1);
        for (int model = 1; model <= game::keys::kLastOwnableModel; ++model)
            engine::Prefs::setInt(game::keys::carKey(model), 1);
    }
    // The model in view may just have become owned, so its buttons are worked out again.
    CarCheck();
}
