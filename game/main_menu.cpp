/*
 * Answers the menu's buttons by switching panels on and off, and keeps the level buttons in step
 * with stored progress. Start-up reads the store and opens buttons through the same helper that
 * the unlock operation uses later. Choosing a level writes its number to the store and then starts
 * a delayed scene load, so the choice reaches the gameplay scene through the store and not through
 * a call.
 */
#include "game/main_menu.h"

#include <algorithm>
#include <string>

#include "engine/application.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/progress.h"
#include "game/scene_names.h"
#include "game/scene_objects.h"
#include "game/screen_ads.h"
#include "game/track.h"
#include "mediation/ad_calling.h"
#include "sdk/a_game_utils.h"

using game::setActive;

void MainMenu::start() {
    // The loading wait counts scaled seconds. If the gameplay pause scale of 0.0001 were still in
    // force, its 10 s would last 100,000 real seconds.
    engine::Time::setTimeScale(1.0);
    engine::Application::setListenerVolume(1.0f);
    const int compare = engine::Prefs::getInt(game::keys::kCompare);
    // The grant replaces the balance instead of adding to it, so it must happen once. The marker
    // is written in the same transaction as the cash, and a later start that finds it set leaves
    // the balance alone.
    if (engine::Prefs::getInt(game::keys::kReward) == 0) {
        engine::Prefs::Transaction grant;
        engine::Prefs::setInt(game::keys::kCash, game::keys::kFirstRunCash);
        engine::Prefs::setInt(game::keys::kReward, 1);
    }
    if (Cashin) Cashin->text = std::to_string(engine::Prefs::getInt(game::keys::kCash));
    // Level 0 is open whatever an old or edited store holds.
    openLevelsUpTo(std::max(compare, 0), true);
    if (engine::Prefs::getInt(game::keys::kLevelsUnlocked) == 1) setActive(unlockbtn2, false);
}

void MainMenu::update() { engine::Application::setTargetFrameRate(kTargetFrameRate); }

void MainMenu::openLevelsUpTo(int last, bool looks) {
    // Limits the range to buttons that exist: with 15 buttons a last of 20 becomes 14, and with an
    // empty list the end is -1 and the loop does not run.
    const int end = std::min(last, int(LevelNum.size()) - 1);
    for (int i = 0; i <= end; ++i) {
        const engine::Ref<engine::Button>& button = LevelNum[std::size_t(i)];
        if (!button) continue;
        button->interactable = true;
        if (!looks) continue;
        const auto& looksOf = button->object().children();
        if (looksOf.size() > 0) looksOf[0]->setActive(true);
        if (looksOf.size() > 1) looksOf[1]->setActive(false);
    }
}

void MainMenu::OnPlay() {
    setActive(MainPanel, false);
    setActive(LevelPanal, true);
    setActive(levels, true);
}

// Rows are in page order. A paging operation is mostly named for the page it opens, so levelp1 is
// the back operation of page 2. The last row has null for both next entries, which a reader of the
// table must check before use.
const MainMenu::LevelPage MainMenu::kLevelPages[kLevelPageCount] = {
    {&MainMenu::LevelPanal, "LevelPanal", "BACK", "LevelBackbtn", &MainMenu::LevelBackbtn, "levelp2",
     &MainMenu::levelp2},
    {&MainMenu::LevelPanel2, "LevelPanel2", "< BACK", "levelp1", &MainMenu::levelp1, "levelp3", &MainMenu::levelp3},
    {&MainMenu::levelPanel3, "levelPanel3", "< BACK", "levelp3back", &MainMenu::levelp3back, nullptr, nullptr},
};

void MainMenu::LevelBackbtn() {
    setActive(LevelPanal, false);
    setActive(levels, false);
    setActive(MainPanel, true);
}

void MainMenu::levelp2() {
    setActive(LevelPanal, false);
    setActive(LevelPanel2, true);
}

void MainMenu::levelp1() {
    setActive(LevelPanal, true);
    setActive(levels, true);
    setActive(LevelPanel2, false);
}

void MainMenu::levelp3() {
    setActive(LevelPanel2, false);
    setActive(levelPanel3, true);
}

void MainMenu::levelp3back() {
    setActive(LevelPanel2, true);
    setActive(levelPanel3, false);
}

void MainMenu::LevelSelection(int num) {
    // Stored before the wait begins, because the gameplay scene takes its level from this key when
    // it starts.
    engine::Prefs::setInt(game::keys::kLevelNumber, num);
    setActive(MainPanel, false);
    setActive(LevelPanal, false);
    setActive(LevelPanel2, false);
    setActive(levels, false);
    setActive(LoadingPanel, true);
    startRoutine(loadGameplay());
}

engine::Routine MainMenu::loadGameplay() {
    co_await engine::WaitSeconds{kLoadingSeconds};
    engine::SceneManager::load(game::kGameplaySceneName);
}

// Only opens the dialog; the application ends in OnQuitYes, and OnQuitNo reverses the panel swap
// made here.
void MainMenu::OnQuit() {
    setActive(MainPanel, false);
    setActive(QuitPanel, true);
    AdCalling::showAd("exit");
}

void MainMenu::OnQuitYes() { engine::Application::quit(); }

void MainMenu::OnQuitNo() {
    setActive(QuitPanel, false);
    setActive(MainPanel, true);
    game::loadMediatedBanner();
    game::hideBigBanner();
}

void MainMenu::rateUs() { AGameUtils::rateUsLink(); }

void MainMenu::moreApps() { AGameUtils::moreAppsLink(); }

void MainMenu::UnloackLevels() {
    {
        // The inner block ends the transaction before the stored level is read back below. With 15
        // levels the highest index written is 14.
        engine::Prefs::Transaction unlock;
        engine::Prefs::setInt(game::keys::kLevelsUnlocked, 1);
        engine::Prefs::setInt(game::keys::kCompare, game::kLevelCount - 1);
    }
    openLevelsUpTo(engine::Prefs::getInt(game::keys::kCompare), false);
}
