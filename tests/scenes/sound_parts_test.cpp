// The player's sound and music switches and the click of every button, heard in the offline mix:
// a switch silences its group from the next frame on and comes back on, the choice outlives the
// launch, and a button's click is heard over the music.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/scene.h"
#include "game/sound_switches.h"
#include "game/sounds.h"
#include "scenes/build_list.h"
#include "scenes/sound_parts.h"
#include "scenes/ui_parts.h"
#include "tests/support/headless_test.h"
#include "tests/support/sound_measure.h"

namespace {

using testing_support::digitallySilent;
using testing_support::peak;
using testing_support::rms;

class SoundPartsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        launch();
    }

    // A screen with the menu's music, the two switches and a button that does nothing else.
    void launch() {
        ASSERT_TRUE(engine::Audio::openOffline({}).ok());
        ASSERT_GT(engine::Audio::loadSounds(STUNT_SOUND_FOLDER), 10);
        engine::Ui::setClickSound(std::string(game::sounds::kClick));
        engine::SceneManager::addToBuild(0, "Menu", [](engine::Scene&) {
            scenes::addMusic(game::sounds::kMenuMusic);
            engine::Object* canvas = scenes::ui::canvas("Canvas");
            scenes::addSoundSwitches(canvas, {{-200, 0}, {190, 56}}, {{200, 0}, {190, 56}});
            scenes::ui::button("Other", canvas, {{0, -200}, {190, 56}}, "OTHER")->bind("Other", [] {});
        });
        runtime().start(0);
        stepFrames(2);
    }

    // The mix of the next `frames` frames, after `settle` frames for a change to be heard.
    testing_support::Sound next(int frames, int settle = 1) {
        stepFrames(settle);
        const std::size_t from = engine::Audio::offlineMix().samples.size();
        stepFrames(frames);
        engine::Pcm part = engine::Audio::offlineMix();
        part.samples.erase(part.samples.begin(), part.samples.begin() + std::ptrdiff_t(from));
        return testing_support::toSound(part);
    }

    static std::string label(const char* button) {
        return engine::findObject(button)->findChild("Label")->getComponent<engine::Text>()->text.str();
    }
};

TEST_F(SoundPartsTest, TheMusicSwitchSilencesTheMusicAndTheChoiceOutlivesTheLaunch) {
    EXPECT_GT(rms(next(30).samples), 300.0) << "the music plays";
    ASSERT_TRUE(engine::Ui::press("ToggleMusic"));
    EXPECT_EQ(label("MusicSwitch"), "MUSIC OFF");
    EXPECT_EQ(engine::Prefs::getInt(game::SoundSwitches::kMusicOffKey), 1);
    EXPECT_TRUE(digitallySilent(next(30, 3).samples)) << "once the switch's click has sounded, nothing";

    freshLaunch();
    launch();
    EXPECT_TRUE(digitallySilent(next(30).samples)) << "still off after a new launch";
    ASSERT_TRUE(engine::Ui::press("ToggleMusic"));
    EXPECT_EQ(engine::Prefs::getInt(game::SoundSwitches::kMusicOffKey), 0);
    EXPECT_EQ(label("MusicSwitch"), "MUSIC ON");
    EXPECT_GT(rms(next(30).samples), 300.0) << "the music is back";
}

TEST_F(SoundPartsTest, EveryButtonClicksAndTheSoundSwitchSilencesTheClicks) {
    ASSERT_TRUE(engine::Ui::press("ToggleMusic"));  // the clicks alone from now on
    EXPECT_TRUE(digitallySilent(next(30, 3).samples));
    ASSERT_TRUE(engine::Ui::press("Other"));
    EXPECT_GT(peak(next(5, 0).samples), 3000.0) << "a click in the press's frame";

    ASSERT_TRUE(engine::Ui::press("ToggleSound"));
    EXPECT_EQ(label("SoundSwitch"), "SOUND OFF");
    next(30);
    ASSERT_TRUE(engine::Ui::press("Other"));
    EXPECT_TRUE(digitallySilent(next(5, 0).samples)) << "no click with the sound off";
}

}  // namespace
