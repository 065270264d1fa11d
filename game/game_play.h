// Game_Play: the controller of the gameplay scene ("GamePlay"): the garage first, then driving.
//
// The scene opens in the garage (the car-selection panel and the garage camera on, the driving
// controls and the car camera off). When the scene starts the controller shows the persisted car
// model ("MNum") and the balance, and sets up the level in "level_number": it switches that
// level's object on, places the shared end point and, for the two deepest levels, lowers the
// boundary (game/level_setup.h). In the garage the player steps through the five models, buys
// one with cash and confirms one; driving begins with game_start (after the one-time controls
// tip on the first game ever, shown at time scale 0.02), which also hands the shown car's
// controls to the player (in the garage the car stands still whatever keys are pressed).
//
// Every operation is bound to a button of the scene by its name. Driving: pause and resume (with
// their ads), the control-mode settings, restart, replay of a completed level, home, next, two
// car resets per scene, camera reverse.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "physics/vehicle.h"

class Game_Play : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kModelCount = 5;  // models the selection buttons cycle through
    static constexpr int kCarResets = 2;   // car resets per gameplay scene
    static constexpr double kPausedTimeScale = 0.0001;
    static constexpr double kTipTimeScale = 0.02;
    static constexpr double kModelSwitchWait = 0.001;  // scaled seconds: in effect the next frame
    static constexpr double kMessageSeconds = 3.0;     // purchase messages stay this long

    engine::Ref<engine::Object> RcPanel;  // on-screen driving controls
    engine::Ref<engine::Object> PausePanel;
    engine::Ref<engine::Object> SettingPanel;       // control-mode settings
    engine::Ref<engine::Object> CarSelectionPanel;  // the garage panel
    engine::Ref<engine::Object> rccam;              // car camera (the chase camera)
    engine::Ref<engine::Object> carscam;            // garage camera
    engine::Ref<engine::Object> buybtn;
    engine::Ref<engine::Object> Selectbtn;
    engine::Ref<engine::Object> PurchasedText;
    engine::Ref<engine::Object> LowCashText;
    engine::Ref<engine::Object> LockImage;  // over a car that is not owned
    engine::Ref<engine::Object> unlockcarbtn;
    engine::Ref<engine::Object> Endpoint;               // shared by all levels; moved per level
    engine::Ref<engine::Object> boundery;               // shared by all levels; lowered for two
    std::vector<engine::Ref<engine::Object>> levels;    // one level object per index, all off
    std::vector<engine::Ref<engine::Object>> CarModle;  // one car model per index, all off
    int ModleNum = 0;                                   // the model shown (and driven)
    engine::Ref<engine::Text> cash;                     // " " and the balance
    engine::Ref<engine::Text> CashRequired;             // the shown price of a car not owned
    engine::Ref<engine::Object> TipPanel;               // one-time controls tip
    engine::Ref<engine::Text> restart_chance;           // car resets left
    int restart_no = kCarResets;

    void start() override;
    void update() override;

    // ---- Driving
    void OnPause();
    void OnResume();
    void Controls_Setting();
    void Close_Setting();
    void Buttons_C();
    void Tilt_C();
    void Steering_C();
    void OnRestart();
    void OnCompleteRestart();
    void OnHome();
    void OnNext();
    void Reset_car();
    void cameraReverse();
    // Sets up the level in "level_number"; nothing for an index without a level.
    void LevelSelection();

    // ---- Garage
    void NextModleBtn();
    void PreviousModleBtn();
    void buyCars();
    void ModleSelctionBtn();
    void game_start();
    void UnlockCar();
    void textoff();
    void CarCheck();

    // The vehicle of the model shown (and driven); null when there is none.
    physics::VehicleController* shownVehicle() const;

private:
    engine::Routine showNextModel();
    engine::Routine showPreviousModel();
    void showOnly(int model);
    void showCash();
    bool switching_ = false;  // a model switch waits for its frame; presses meanwhile are ignored
};
