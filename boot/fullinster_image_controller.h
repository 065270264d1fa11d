// FullInster_ImageController: the full-screen house ad, the controller of build index 3.
//
// The scene is loaded on top of the current one (by mediation's house fall-back, and by the boot
// and popup paths for the home ad). When it starts it hides the banners and shows one cached
// picture of MarquonAds::arlistfullinster: entry 0 until the saver has examined the whole list,
// then a random entry. The close button and the click area each end the scene; only the close
// raises mediation's crossbtn event, the click opens the advertised app's store page instead.
//
// Opening the scene holds the game (mediation/house_screen_hold.h); the close and the click give
// back the time scale in force before. "ADShow fullscreen" is reported when the picture is on
// screen. A picture that cannot be shown (a cached file that no longer decodes is deleted, so the
// saver fetches it again in the next run; a failed download) ends the screen as its close would,
// with nothing reported.
#pragma once

#include <memory>
#include <string>

#include "adapters/native/native_boot_screen.h"
#include "engine/behaviour.h"
#include "engine/sprite.h"

class FullInster_ImageController : public engine::Behaviour {
public:
    // Set by whoever opens the scene for the boot's home ad: the picture appears at 80 % size.
    // Cleared when used.
    static bool isLoadingScene;
    // A house picture is on screen (the native placements wait behind it).
    static inline bool& HomeadIsShowing = adapters::houseHomeAdShowing;

    std::string temp_addpackage;                 // product name of the shown picture
    std::string url;                             // URL of the shown picture
    std::string fullinster_key = "%fullinster";  // suffix of the cache file names
    std::shared_ptr<const engine::Sprite> tempaddsprite;

    void start() override;
    void onDestroy() override;

    // Chooses a picture and shows it.
    void load_fullinters();
    // Bound to the close button.
    void on_CloseButton();
    // Bound to the picture's click area.
    void on_ClickAdButton();

private:
    engine::Routine display(std::string pictureUrl);
    void show(std::shared_ptr<const engine::Texture> texture);
    void endUnshown();
    // What close and click share: the boot's follow-up ad, the native ad and the big banner of
    // an open panel.
    void bootFollowUp();
    void nativeAgain();
    void bigBannerAgain();
};
