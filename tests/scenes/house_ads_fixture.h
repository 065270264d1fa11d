// HouseAdsTest: a launch with the two house-ad screens in the build (the GIF screen at index 2,
// the full-screen picture at index 3) over an empty scene, house ads switched on, and a loopback
// server for the pictures and GIFs; relaunch() starts again on the data folder the last launch left.
#pragma once

#include "engine/scene.h"
#include "scenes/house_ad_scenes.h"
#include "sdk/marquon_ads.h"
#include "tests/support/counting_server.h"
#include "tests/support/headless_test.h"

namespace scenes_testing {

class HouseAdsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        launch();
    }
    void launch() {
        engine::SceneManager::addToBuild(0, "Scene", [](engine::Scene&) {});
        engine::SceneManager::addToBuild(2, "GifAd", scenes::buildGifAdScene);
        engine::SceneManager::addToBuild(3, "FullScreenAd", scenes::buildFullScreenAdScene);
        runtime().start(0);
        MarquonAds::isBackFilledEnabled = true;
    }
    void relaunch() {
        freshLaunch();
        launch();
    }

    testing_support::CountingServer server;
};

}  // namespace scenes_testing
