// MainMenu: the controller of the main menu scene ("GUI").
//
// When the scene starts it sets the time scale and the listener volume to 1, makes the first-run
// cash grant, shows the balance and opens the level buttons up to the highest open level
// ("compare"). Its operations are bound to the menu's buttons by name: paging through the three
// level pages, starting a level (10 s of scaled time on the loading panel, then "GamePlay"), the
// quit dialog with its "exit" interstitial, rate, more apps and unlocking every level.
//
// The scene builder wires the panel and button references before the scene wakes. A level
// button's child 0 is its open look, child 1 its locked look; the scene builds every button
// locked and not clickable, and the opening steps open those up to "compare".
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "game/track.h"

class MainMenu : public engine::Behaviour {
public:
    // One page of level buttons: its panel reference and the operations of its two paging
    // buttons (back to the previous page, or to the main panel; on to the next page, none on the
    // last page).
    struct LevelPage {
        engine::Ref<engine::Object> MainMenu::*panel;
        const char* panelName;
        const char* backLabel;
        const char* backOperation;
        void (MainMenu::*back)();
        const char* nextOperation;  // null on the last page
        void (MainMenu::*next)();
    };
    static constexpr int kLevelsPerPage = 5;
    static constexpr int kLevelPageCount = game::kLevelCount / kLevelsPerPage;
    static_assert(kLevelPageCount * kLevelsPerPage == game::kLevelCount, "every page is full");
    static const LevelPage kLevelPages[kLevelPageCount];

    // Frame rate the menu asks the windowed runner for, every frame.
    static constexpr int kTargetFrameRate = 60;
    // Scaled seconds on the loading panel before the gameplay scene loads.
    static constexpr double kLoadingSeconds = 10.0;

    engine::Ref<engine::Object> MainPanel;     // play, rate, more apps, quit
    engine::Ref<engine::Object> LevelPanal;    // level page 1
    engine::Ref<engine::Object> LevelPanel2;   // level page 2
    engine::Ref<engine::Object> levelPanel3;   // level page 3
    engine::Ref<engine::Object> levels;        // shown and hidden with level page 1
    engine::Ref<engine::Object> LoadingPanel;  // covers everything while the gameplay scene waits
    engine::Ref<engine::Object> QuitPanel;
    engine::Ref<engine::Object> unlockbtn2;             // the unlock-all-levels button
    std::vector<engine::Ref<engine::Button>> LevelNum;  // one per level, by level index
    engine::Ref<engine::Text> Cashin;                   // the balance, plain decimal digits

    void start() override;
    void update() override;

    void OnPlay();
    void LevelBackbtn();
    void levelp2();
    void levelp1();
    void levelp3();
    void levelp3back();
    void LevelSelection(int num);
    void OnQuit();
    void OnQuitYes();
    void OnQuitNo();
    void rateUs();
    void moreApps();
    void UnloackLevels();

private:
    engine::Routine loadGameplay();
    // Makes buttons 0..last clickable (only those that exist); with `looks`, also shows their open look.
    void openLevelsUpTo(int last, bool looks);
};
