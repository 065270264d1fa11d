#include "scenes/menu_scene.h"

#include <algorithm>
#include <string>

#include "boot/ads_consent_first_controller.h"
#include "boot/initialize_panels.h"
#include "boot/privacy_policy_ui_text.h"
#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/key_value_store.h"
#include "engine/time.h"
#include "game/daily_reward_calendar.h"
#include "game/daily_reward_script.h"
#include "game/integration_daily_rewards.h"
#include "game/level_setup.h"
#include "game/main_menu.h"
#include "game/progress.h"
#include "game/rate_me.h"
#include "game/sounds.h"
#include "game/track.h"
#include "game/track_lines.h"
#include "game/watch_video_caller.h"
#include "game/welcome_reward.h"
#include "hosts/level_player_prefab.h"
#include "hosts/main_menu_prefab.h"
#include "mediation/ad_calling_helper.h"
#include "mediation/ads_utils.h"
#include "promo/mini_add_icon.h"
#include "scenes/consent_layout.h"
#include "scenes/native_parts.h"
#include "scenes/sound_parts.h"
#include "scenes/ui_parts.h"

namespace scenes {

namespace {
constexpr engine::Color kBackdrop{0.12f, 0.32f, 0.55f, 1.0f};
constexpr engine::Color kOpen{0.20f, 0.65f, 0.30f, 1.0f};
constexpr engine::Color kLocked{0.30f, 0.30f, 0.34f, 1.0f};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr double kTextMargin = 14.0;  // canvas units between a text area's frame and its text
constexpr engine::Color kBarTrack{0.20f, 0.22f, 0.28f, 1.0f};
constexpr engine::Color kTipColour{1.0f, 0.82f, 0.25f, 1.0f};

// The loading screen's bar: full when the menu's loading wait is over and the level opens.
class LoadingProgress : public engine::Behaviour {
public:
    engine::Ref<engine::Image> fill;

    void onEnable() override {
        started_ = engine::Time::time();
        update();
    }
    void update() override {
        if (fill)
            fill->fillAmount = std::clamp((engine::Time::time() - started_) / MainMenu::kLoadingSeconds, 0.0, 1.0);
    }

private:
    double started_ = 0.0;
};

// What the loading screen tells the player while the level opens: its number and name, and a tip.
class LevelLoadingTexts : public engine::Behaviour {
public:
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> tip;

    void onEnable() override {
        const int level = engine::Prefs::getInt(game::keys::kLevelNumber);
        std::string title = "LEVEL " + std::to_string(level + 1);
        if (const game::LevelSetup* setup = game::levelSetup(level))
            if (const auto line = game::TrackLines::of(setup->levelObject)) title += ": " + line->track().name;
        if (name) name->text = title;
        if (tip) tip->text = kTips[std::size_t(std::max(level, 0)) % std::size(kTips)];
    }

private:
    static constexpr const char* kTips[] = {
        "Hold the gas up a ramp: a jump needs its speed to clear the gap.",
        "RESET puts the car back at the last checkpoint, twice a level.",
        "Blue boost pickups push the car along the road.",
        "Space is the handbrake: it swings the car round tight bends.",
        "Come down level with the road for a clean landing.",
        "Falling off the road fails the level: ease off before the bends.",
        "The cash of each level buys faster cars in the garage.",
    };
};

// A level button: child 0 its open look (the level's number), child 1 its locked look.
engine::Button* levelButton(MainMenu* menu, engine::Object* page, int level) {
    const int column = level % MainMenu::kLevelsPerPage;
    const ui::Box box{{-440.0 + 220.0 * column, 0.0}, {180.0, 180.0}};
    engine::Object* object = engine::createObject(("Level" + std::to_string(level + 1)).c_str(), page);
    ui::place(object, box);
    engine::Object* open = ui::panel("Open", object, {{0, 0}, box.size}, kOpen);
    ui::text("Number", open, {{0, 0}, box.size}, std::to_string(level + 1), 72);
    open->setActive(false);
    engine::Object* locked = ui::panel("Locked", object, {{0, 0}, box.size}, kLocked);
    ui::text("Lock", locked, {{0, 0}, box.size}, "LOCKED", 30);
    auto* button = object->addComponent<engine::Button>();
    button->interactable = false;
    button->bind("LevelSelection", level, [menu, level] { menu->LevelSelection(level); });
    return button;
}

// A level page's way back, which Escape presses.
engine::Button* backButton(engine::Object* page, std::string label) {
    engine::Button* button = ui::button("Back", page, {{-450, -160}, {200, 60}}, std::move(label), ui::kQuiet);
    button->backButton = true;
    return button;
}

// A popup: a dimmed screen that holds a panel and takes every click under it; switched off.
engine::Object* popup(const char* name, engine::Object* canvas) {
    engine::Object* object = ui::panel(name, canvas, {{0, 0}, {1280, 720}}, kDim);
    object->getComponent<engine::RectTransform>()->stretchToParent();
    object->setActive(false);
    return object;
}

// A panel that shows its picture once it is loaded.
engine::Object* picturePanel(const char* name, engine::Object* parent, ui::Box box) {
    engine::Object* object = engine::createObject(name, parent);
    ui::place(object, box);
    object->addComponent<engine::Image>()->setEnabled(false);
    return object;
}

// The privacy button of the main panel, its privacy panel (the policy text, consent and withdrawal) and
// the withdrawal panel. The pictures come from the asset folder; the buttons and the text lie
// over them, so a missing picture leaves a working panel without its frame.
void buildPrivacyPanels(engine::Object* canvas, engine::Object* mainPanel) {
    engine::Object* controllers = engine::createObject("Privacy");
    auto* consent = controllers->addComponent<AdsConsentFirstController>();
    auto* panels = controllers->addComponent<InitializePanels>();
    auto* policy = controllers->addComponent<Privacy_PolicyUIText>();

    engine::Object* privacy = popup("PrivacyPopup", canvas);
    engine::Object* picture = picturePanel("PrivacyPanel", privacy, layout::kPrivacyPanel);
    picture->setActive(false);  // InitializePanels shows it with its picture
    panels->PrivacyPanel = picture;
    const ui::Box textBox{layout::kPrivacyText.centre, layout::kPrivacyText.size - engine::Vec2{2.0 * kTextMargin}};
    policy->privacyUI.push_back(ui::text("PrivacyText", privacy, textBox, "", 17));

    engine::Object* withdraw = popup("WithdrawPopup", canvas);
    panels->WithdrawPanel = picturePanel("WithdrawPanel", withdraw, layout::kWithdrawPanel);

    const double buttonsY = layout::kPrivacyPanel.centre.y - layout::kPrivacyPanel.size.y / 2 + 60;
    ui::button("Agree", privacy, {{-300, buttonsY}, {260, 70}}, "I AGREE")->bind("On_consentokMainbutton", [=] {
        consent->On_consentokMainbutton();
        privacy->setActive(false);
        policy->PrivacyEnd();
    });
    ui::button("Withdraw", privacy, {{0, buttonsY}, {260, 70}}, "WITHDRAW", ui::kQuiet)
        ->bind("OpenWithdraw", [withdraw] { withdraw->setActive(true); });
    engine::Button* close = ui::button("Close", privacy, {{300, buttonsY}, {260, 70}}, "CLOSE", ui::kQuiet);
    close->backButton = true;
    close->bind("PrivacyEnd", [=] {
        privacy->setActive(false);
        policy->PrivacyEnd();
    });

    const double withdrawY = layout::kWithdrawPanel.centre.y - layout::kWithdrawPanel.size.y / 2 + 60;
    ui::button("Withdraw", withdraw, {{-170, withdrawY}, {280, 70}}, "WITHDRAW")->bind("On_withdraw", [=] {
        consent->On_withdraw();
        withdraw->setActive(false);
        privacy->setActive(false);
        policy->PrivacyEnd();
    });
    engine::Button* cancel = ui::button("Cancel", withdraw, {{170, withdrawY}, {280, 70}}, "CANCEL", ui::kQuiet);
    cancel->backButton = true;
    cancel->bind("CloseWithdraw", [withdraw] { withdraw->setActive(false); });

    // In the screen's top-left corner, on the main panel, so that it goes with the main panel.
    ui::button("PrivacyButton", mainPanel, {{120, -40}, {200, 56}, ui::kTopLeft}, "PRIVACY", ui::kQuiet)
        ->bind("OnPrivacyClick", [=] {
            policy->OnPrivacyClick();
            privacy->setActive(true);
        });
}

// A popup's panel with a title and a line of text.
engine::Object* messagePanel(const char* name, engine::Object* popupObject, const char* title, const char* message) {
    engine::Object* panel = ui::panel(name, popupObject, {{0, 0}, {620, 360}}, ui::kPanel);
    ui::text("Title", panel, {{0, 110}, {580, 70}}, title, 44);
    ui::text("Message", panel, {{0, 20}, {560, 90}}, message, 26);
    return panel;
}

// The welcome, rate and daily-reward panels, the daily-reward button and calendar, and the
// watch-video button. Each panel's buttons also close it.
void buildRewardPanels(engine::Object* canvas, engine::Object* mainPanel) {
    engine::Object* rewards = engine::createObject("Rewards");
    auto* welcome = rewards->addComponent<WelcomeReward>();
    auto* rate = rewards->addComponent<RateMe>();
    auto* daily = rewards->addComponent<DailyRewardScript>();
    rewards->addComponent<IntegrationDailyRewards>();
    auto* video = rewards->addComponent<WatchVideoCaller>();

    engine::Object* welcomePopup = popup("WelcomePanel", canvas);
    engine::Object* welcomePanel = messagePanel("Panel", welcomePopup, "WELCOME, DRIVER!",
                                                "Five cars and fifteen levels of ramps and tubes are waiting.");
    engine::Button* go = ui::button("Go", welcomePanel, {{0, -110}, {300, 70}}, "LET'S DRIVE");
    go->backButton = true;  // each panel's way on is also Escape's (a phone's back key)
    go->bind("GetReward", [=] {
        welcomePopup->setActive(false);
        welcome->GetReward(0);
    });
    welcome->Welcome = welcomePopup;

    engine::Object* ratePopup = popup("RatePanel", canvas);
    engine::Object* ratePanel =
        messagePanel("Panel", ratePopup, "ENJOYING THE GAME?", "Give it a few stars in the store.");
    ui::button("RateNow", ratePanel, {{-150, -110}, {260, 70}}, "RATE NOW")->bind("RateNow", [=] {
        ratePopup->setActive(false);
        rate->RateNow();
    });
    engine::Button* later = ui::button("Later", ratePanel, {{150, -110}, {260, 70}}, "LATER", ui::kQuiet);
    later->backButton = true;
    later->bind("RateLater", [=] {
        ratePopup->setActive(false);
        rate->RateLater();
    });
    rate->RatePanel = ratePopup;
    welcome->Rate = ratePopup;

    engine::Object* calendar = popup("DailyReward", canvas);
    engine::Object* calendarPanel = ui::panel("Panel", calendar, {{0, 0}, {1040, 460}}, ui::kPanel);
    ui::text("Title", calendarPanel, {{0, 180}, {900, 70}}, "DAILY REWARDS", 44);
    auto* calendarView = calendar->addComponent<game::DailyRewardCalendar>();
    constexpr int kDaysShown = 7;
    for (int day = 0; day < kDaysShown; ++day) {
        engine::Object* box = ui::panel(("Day" + std::to_string(day + 1)).c_str(), calendarPanel,
                                        {{-420.0 + 140.0 * day, 40}, {124, 150}}, ui::kQuiet);
        engine::Text* text = ui::text("Text", box, {{0, 0}, {116, 140}}, "", 22);
        text->alignment = engine::TextAnchor::MiddleCenter;
        calendarView->dayTexts.push_back(text);
    }
    calendarView->status = ui::text("Status", calendarPanel, {{0, -80}, {900, 50}}, "", 26);
    ui::button("Claim", calendarPanel, {{-150, -170}, {260, 70}}, "CLAIM")->bind("Claim", [calendarView] {
        calendarView->Claim();
    });
    engine::Button* closeCalendar = ui::button("Close", calendarPanel, {{150, -170}, {260, 70}}, "CLOSE", ui::kQuiet);
    closeCalendar->backButton = true;
    closeCalendar->bind("CloseDailyReward", [calendarView] { calendarView->Close(); });
    daily->DailyReward = calendar;

    engine::Object* dailyPopup = popup("DailyRewardPanel", canvas);
    engine::Object* dailyPanel =
        messagePanel("Panel", dailyPopup, "DAILY BONUS", "A prize for every day you come back.");
    ui::button("Open", dailyPanel, {{-150, -110}, {260, 70}}, "OPEN")->bind("OnDailyRewardButtonClicked", [=] {
        dailyPopup->setActive(false);
        daily->OnDailyRewardButtonClicked();
    });
    engine::Button* closeDaily = ui::button("Close", dailyPanel, {{150, -110}, {260, 70}}, "CLOSE", ui::kQuiet);
    closeDaily->backButton = true;
    closeDaily->bind("CloseDailyRewardPanel", [=] { dailyPopup->setActive(false); });
    welcome->DailyRewardPanel = dailyPopup;

    // At the screen's left edge, on the main panel (the cross-promotion icon is on its right), so
    // that they go with the main panel.
    engine::Button* dailyButton =
        ui::button("DailyRewardButton", mainPanel, {{150, 80}, {220, 60}, ui::kLeft}, "DAILY BONUS");
    dailyButton->bind("OnDailyRewardButtonClicked", [daily] { daily->OnDailyRewardButtonClicked(); });
    dailyButton->object().setActive(false);
    welcome->DailyRewardButton = &dailyButton->object();
    ui::button("WatchVideo", mainPanel, {{150, -10}, {220, 60}, ui::kLeft}, "WATCH VIDEO")->bind("showvideo", [video] {
        video->showvideo();
    });
}

// The level pages, in order, each with its buttons and its two paging buttons.
void buildLevelPages(MainMenu* menu, engine::Object* canvas) {
    constexpr int perPage = MainMenu::kLevelsPerPage;
    for (int page = 0; page < MainMenu::kLevelPageCount; ++page) {
        const MainMenu::LevelPage& kind = MainMenu::kLevelPages[page];
        engine::Object* object = ui::panel(kind.panelName, canvas, {{0, -20}, {1180, 420}}, ui::kPanel);
        ui::text("Title", object, {{0, 170}, {1000, 60}},
                 "LEVELS " + std::to_string(page * perPage + 1) + " - " + std::to_string(page * perPage + perPage), 40);
        for (int i = 0; i < perPage; ++i) menu->LevelNum.push_back(levelButton(menu, object, page * perPage + i));
        const auto back = kind.back;
        backButton(object, kind.backLabel)->bind(kind.backOperation, [menu, back] { (menu->*back)(); });
        if (kind.nextOperation) {
            const auto next = kind.next;
            ui::button("Next", object, {{450, -160}, {200, 60}}, "MORE >")->bind(kind.nextOperation, [menu, next] {
                (menu->*next)();
            });
        }
        object->setActive(false);
        menu->*kind.panel = object;
    }
}
}  // namespace

void buildMenuScene(engine::Scene&) {
    engine::Object* camera = engine::createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();

    engine::Object* ads = engine::createObject("AdCalling");
    ads->addComponent<AdCallingHelper>();
    ads->addComponent<AdsUtils>();
    engine::createObject("MainMenuPrefab")->addComponent<MainMenuPrefab>();

    auto* menu = engine::createObject("MainMenu")->addComponent<MainMenu>();
    addMusic(game::sounds::kMenuMusic);
    engine::Object* canvas = ui::canvas("Canvas");
    // The backdrop and the loading panel cover the whole screen, whatever its shape.
    ui::panel("Backdrop", canvas, {{0, 0}, {1280, 720}}, kBackdrop)
        ->getComponent<engine::RectTransform>()
        ->stretchToParent();
    ui::text("CashLabel", canvas, {{-185, -40}, {120, 50}, ui::kTopRight}, "CASH", 28);
    menu->Cashin = ui::text("Cashin", canvas, {{-100, -40}, {160, 50}, ui::kTopRight}, "0", 36);

    // The main panel spans the screen, so that what goes with it can sit in a corner (the privacy
    // button); its buttons lie on the dark box in the middle.
    engine::Object* screen = engine::createObject("MainPanel", canvas);
    screen->addComponent<engine::RectTransform>()->stretchToParent();
    engine::Object* main = ui::panel("MainBox", screen, {{0, -20}, {520, 520}}, ui::kPanel);
    ui::text("Title", main, {{0, 200}, {500, 80}}, "STUNT CAR EXTREME", 44);
    ui::button("Play", main, {{0, 90}, {360, 80}}, "PLAY")->bind("OnPlay", [menu] { menu->OnPlay(); });
    ui::button("Rate", main, {{-95, -10}, {170, 70}}, "RATE", ui::kQuiet)->bind("rateUs", [menu] { menu->rateUs(); });
    ui::button("MoreApps", main, {{95, -10}, {170, 70}}, "MORE", ui::kQuiet)->bind("moreApps", [menu] {
        menu->moreApps();
    });
    engine::Button* unlock = ui::button("UnlockLevels", main, {{0, -100}, {360, 70}}, "UNLOCK ALL LEVELS", ui::kQuiet);
    unlock->bind("UnloackLevels", [menu] { menu->UnloackLevels(); });
    menu->unlockbtn2 = &unlock->object();
    engine::Button* quitButton = ui::button("Quit", main, {{0, -190}, {360, 70}}, "QUIT", ui::kQuiet);
    quitButton->bind("OnQuit", [menu] { menu->OnQuit(); });
    quitButton->backButton = true;  // Escape (a phone's back key) on the main panel asks to quit
    // In the left column under the daily bonus and the video, clear of the banner at the bottom.
    addSoundSwitches(screen, {{150, -90}, {220, 56}, ui::kLeft}, {{150, -160}, {220, 56}, ui::kLeft});
    menu->MainPanel = screen;
    // The cross-promotion icon at the screen's right edge, whatever its shape; the next icon slides
    // in from beyond the edge.
    promo::addMiniAdIcon(screen, {1, 0.5}, {-40, 0});

    menu->levels = &ui::text("SelectLevel", canvas, {{0, 250}, {800, 70}}, "SELECT A LEVEL", 48)->object();
    menu->levels->setActive(false);
    buildLevelPages(menu, canvas);

    engine::Object* quit = ui::panel("QuitPanel", canvas, {{0, 0}, {560, 300}}, ui::kPanel);
    ui::text("Question", quit, {{0, 70}, {500, 60}}, "Quit the game?", 40);
    ui::button("Yes", quit, {{-120, -60}, {200, 70}}, "YES", ui::kQuiet)->bind("OnQuitYes", [menu] {
        menu->OnQuitYes();
    });
    engine::Button* no = ui::button("No", quit, {{120, -60}, {200, 70}}, "NO");
    no->bind("OnQuitNo", [menu] { menu->OnQuitNo(); });
    no->backButton = true;
    nativePlacement("NativeExit", quit, {{460, 0}, {330, 420}}, NativeAdtype::Exit, Adplacementtype::Exit);
    quit->setActive(false);
    menu->QuitPanel = quit;

    engine::Object* loading = ui::panel("LoadingPanel", canvas, {{0, 0}, {1280, 720}}, {0.04f, 0.05f, 0.08f, 1.0f});
    loading->getComponent<engine::RectTransform>()->stretchToParent();
    auto* texts = loading->addComponent<LevelLoadingTexts>();
    texts->name = ui::text("LevelName", loading, {{0, 205}, {1000, 70}}, "", 52);
    texts->tip = ui::text("Tip", loading, {{0, 130}, {1000, 70}}, "", 28, kTipColour);
    ui::text("Loading", loading, {{0, 45}, {600, 60}}, "LOADING...", 36);
    engine::Object* bar = ui::panel("LoadingProgress", loading, {{0, -15}, {600, 12}}, kBarTrack);
    bar->addComponent<LoadingProgress>()->fill =
        ui::panel("Fill", bar, {{0, 0}, {600, 12}}, ui::kButton)->getComponent<engine::Image>();
    nativePlacement("NativeLoading", loading, {{0, -190}, {760, 300}}, NativeAdtype::Levelloading,
                    Adplacementtype::LoadingLeft);
    loading->addComponent<LevelPlayerPrefab>();  // its "gp" interstitial covers the wait
    loading->setActive(false);
    menu->LoadingPanel = loading;

    // A full-screen native ad panel with its close button; switched on by whoever wants it.
    engine::Object* fullScreen = ui::panel("NativeFullScreenPanel", canvas, {{0, 0}, {1280, 720}}, {0, 0, 0, 0.9f});
    fullScreen->getComponent<engine::RectTransform>()->stretchToParent();
    nativePlacement("NativeFullScreen", fullScreen, {{0, 0}, {1180, 660}}, NativeAdtype::FullScreen,
                    Adplacementtype::FullScreen);
    ui::button("Close", fullScreen, {{600, 320}, {64, 64}}, "X", ui::kQuiet)
        ->bind("CloseNativeFullScreen", [fullScreen] { fullScreen->setActive(false); });
    fullScreen->setActive(false);

    // Last, so that their popups lie over everything else.
    buildRewardPanels(canvas, screen);
    buildPrivacyPanels(canvas, screen);
}

}  // namespace scenes
