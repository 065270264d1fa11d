// The driving panel's words for a jump and the camera's nod after a hard landing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object.h"
#include "engine/time.h"
#include "game/camera_shake.h"
#include "game/driving_hud.h"
#include "tests/support/headless_test.h"

namespace {

// The air time is cut to one decimal, so 2.34 reads 2.3. Both tilt limits belong to the milder
// word: a tilt of exactly kCleanTilt is still clean and exactly kRoughTilt is still a plain
// landing, while 0.1 more moves to the next word.
TEST(DrivingHudTest, NamesTheAirTimeAndTheLandingByTheCarsTilt) {
    EXPECT_EQ(DrivingHud::airText(2.34), "AIR 2.3 s");
    EXPECT_EQ(DrivingHud::airText(0.5), "AIR 0.5 s");
    struct Case {
        double tilt;
        const char* word;
    };
    for (const Case& c : {Case{0.0, "CLEAN LANDING"}, Case{DrivingHud::kCleanTilt, "CLEAN LANDING"},
                          Case{DrivingHud::kCleanTilt + 0.1, "LANDED"}, Case{DrivingHud::kRoughTilt, "LANDED"},
                          Case{DrivingHud::kRoughTilt + 0.1, "ROUGH LANDING"}, Case{170.0, "ROUGH LANDING"}})
        EXPECT_EQ(DrivingHud::landingWord(c.tilt), c.word) << c.tilt;
}

class CameraShakeTest : public testing_support::HeadlessTest {
protected:
    // The camera's pitch after each frame, as the camera behaviours leave it level before the nod.
    double pitchAfterFrame() {
        // The level view is written again before each frame, so the pitch read afterwards is that
        // frame's nod alone and not a sum of earlier ones.
        camera->transform().setEulerAngles({0.0, 30.0, 0.0});
        stepFrames(1);
        // Brings the angle into -180 to 180, so a nod that reads as 359 degrees counts as -1.
        return std::remainder(camera->transform().eulerAngles().x, 360.0);
    }
    void SetUp() override {
        HeadlessTest::SetUp();
        camera = engine::createObject("Camera");
        shake = camera->addComponent<CameraShake>();
        stepFrames(1);
    }
    engine::Object* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, NodsTheViewWithinItsReachAndFadesOutInRealTime) {
    EXPECT_EQ(pitchAfterFrame(), 0.0) << "still until a landing";
    engine::Time::setTimeScale(0.3);  // slow motion does not stretch it
    shake->shake(1.0);
    double largest = 0.0;
    int frames = 0;
    // The cap of 100 frames ends the loop if the shake never finishes; the frame count below then
    // fails.
    while (shake->shaking() && frames < 100) {
        const double pitch = pitchAfterFrame();
        largest = std::max(largest, std::abs(pitch));
        EXPECT_LE(std::abs(pitch), CameraShake::kDegrees + 1e-9);
        EXPECT_NEAR(camera->transform().eulerAngles().y, 30.0, 1e-6) << "the heading stays";
        ++frames;
    }
    EXPECT_GT(largest, CameraShake::kDegrees * 0.5);
    // Were the shake timed by game time, the scale of 0.3 would make it last more than three times
    // as many frames.
    EXPECT_NEAR(frames, CameraShake::kSeconds * 60.0, 2.0) << "frames of real time";
    EXPECT_EQ(pitchAfterFrame(), 0.0) << "and then still again";
}

// The second shake asks for a tenth of the first one's strength. The camera must still pass 0.3 of
// the full reach afterwards, which takes what is left of the stronger shake.
TEST_F(CameraShakeTest, AWeakerShakeDoesNotCutAStrongerOneShort) {
    shake->shake(1.0);
    stepFrames(3);
    shake->shake(0.1);
    double largest = 0.0;
    for (int i = 0; i < 10; ++i) largest = std::max(largest, std::abs(pitchAfterFrame()));
    EXPECT_GT(largest, CameraShake::kDegrees * 0.3);
}

}  // namespace
