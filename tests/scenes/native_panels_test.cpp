// The game's native ad placements: each sits in the panel that shows it, with its content type and
// slot, and runs its activation when the panel opens.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adapters/native/native_ad_test.h"
#include "engine/key_value_store.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/parkingbar_script.h"
#include "game/player_panels.h"
#include "scenes/build_list.h"
#include "tests/support/headless_test.h"
#include "tests/support/named_cases.h"

namespace {

using testing_support::PrintTo;

struct PanelCase {
    const char* name;
    int scene;                         // build index
    std::vector<const char*> opening;  // operations pressed in order to open the panel
    const char* placement;             // object name of the placement
    NativeAdtype type;
    Adplacementtype slot;
};

class NativePanels : public testing_support::HeadlessTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(NativePanels, OpeningThePanelActivatesItsPlacement) {
    const PanelCase& c = GetParam();
    scenes::addBuildList();
    engine::Prefs::setInt("tip", 1);  // no controls tip before driving
    runtime().start(c.scene);
    stepFrames(2);
    NativeAdTest::native_Start = true;
    ASSERT_EQ(engine::findObject(c.placement), nullptr) << "closed panels hide their placements";
    for (const char* operation : c.opening) {
        ASSERT_TRUE(engine::Ui::press(operation)) << operation;
        stepFrames(1);
    }
    engine::Object* object = engine::findObject(c.placement);
    ASSERT_NE(object, nullptr);
    auto* native = object->getComponent<NativeAdTest>();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->nativetype, c.type);
    EXPECT_EQ(native->Adplace, c.slot);
    EXPECT_EQ(NativeAdTest::native_ins, native);
    EXPECT_TRUE(NativeAdTest::IsPanelShowing);
    EXPECT_NE(object->findChild("GifSplash"), nullptr);
    // Empty until an ad arrives: the parts are off and the background is clear.
    EXPECT_FALSE(object->findChild("CallToAction")->activeSelf());
    EXPECT_EQ(object->getComponent<engine::Image>()->color.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NativePanels,
    ::testing::Values(
        PanelCase{
            "Pause", 5, {"ModleSelctionBtn", "OnPause"}, "NativePause", NativeAdtype::Pause, Adplacementtype::Pause},
        PanelCase{"Exit", 4, {"OnQuit"}, "NativeExit", NativeAdtype::Exit, Adplacementtype::Exit},
        PanelCase{"LevelLoading",
                  4,
                  {"OnPlay", "LevelSelection"},
                  "NativeLoading",
                  NativeAdtype::Levelloading,
                  Adplacementtype::LoadingLeft}),
    testing_support::caseName);

}  // namespace

namespace {

class LevelEndPanels : public testing_support::HeadlessTest {};

// The level-end panels open from the drive (a fail volume, the finish); their placements are
// checked where they sit.
TEST_F(LevelEndPanels, CarryTheFailAndSuccessPlacements) {
    scenes::addBuildList();
    engine::Prefs::setInt("tip", 1);
    runtime().start(5);
    stepFrames(2);
    struct Case {
        engine::Object* panel;
        const char* placement;
        NativeAdtype type;
        Adplacementtype slot;
    };
    ASSERT_NE(Player_Panels::Player_CarScript, nullptr);
    auto* finish = engine::findComponent<ParkingbarScript>();
    ASSERT_NE(finish, nullptr);
    for (const Case& c :
         {Case{Player_Panels::Player_CarScript->FailPanel.get(), "NativeFail", NativeAdtype::Fail,
               Adplacementtype::Fail},
          Case{finish->CompletePanel.get(), "NativeSuccess", NativeAdtype::Success, Adplacementtype::Success}}) {
        SCOPED_TRACE(c.placement);
        ASSERT_NE(c.panel, nullptr);
        engine::Object* object = c.panel->findChild(c.placement);
        ASSERT_NE(object, nullptr);
        const auto* native = object->getComponent<NativeAdTest>();
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->nativetype, c.type);
        EXPECT_EQ(native->Adplace, c.slot);
        EXPECT_TRUE(native->isPanelSlot());
    }
}

}  // namespace
