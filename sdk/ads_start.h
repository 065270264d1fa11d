// AdsStart: the SDK test panel, whose buttons exercise the SDK's services.
//
// The scene binds the panel's buttons to these operations by name and wires `maintext`. When the
// panel starts it reports two analytics events, asks the AdMob adapter to hide its banner and
// shows the product name.
#pragma once

#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/ui.h"

class AdsStart : public engine::Behaviour {
public:
    engine::Text* maintext = nullptr;  // the panel's label; set by the scene

    void start() override;

    // Plays the movie asset "loading.mp4" full screen, cancellable by a touch.
    void showmovie();
    // Loads the scene whose build index follows the current one.
    void levelload();
    // Shows a random cross-promotion package and opens its store web page.
    void printpackages();
    // As MarquonAds::GetProductName, but returns a text without "/" or "." unchanged (and "" for
    // a last segment without "."), and prints how it split the text.
    static std::string GetProductName(std::string_view getstringname);
    void get_bundleindetifier();
    // Shows the developer name and opens the developer's store web page.
    void get_domainname();
    void get_siteurl();

    // Buttons of the panel that do nothing.
    void showbanner() {}
    void hidebanner() {}
    void show_interestial() {}
    void get_gpend() {}
    void get_exit() {}
    void get_rewardvideo() {}

private:
    void show(std::string_view text);
};
