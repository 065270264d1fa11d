// The audio mix as a listener hears it, rendered offline and measured: the listener volume (and a
// covered game) silences the mix from the next block on and brings it back, failure cues are heard
// over a listener volume of 0 but not over a cover, the time scale lowers and holds the game's
// effects but not the clicks, the player's switches silence their group only, and sound files
// that cannot be read are skipped with a log line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "tests/support/headless_test.h"
#include "tests/support/sound_measure.h"

namespace {

using testing_support::digitallySilent;
using testing_support::dominantFrequency;
using testing_support::rms;

constexpr int kMixRate = 44100;
constexpr int kBlock = kMixRate / 60;  // the samples of one frame

void writeTone(const std::filesystem::path& file, double frequency, double seconds) {
    engine::Pcm pcm{22050, 1, {}};
    for (int i = 0; i < int(seconds * 22050); ++i)
        pcm.samples.push_back(std::int16_t(20000.0 * std::sin(2.0 * std::numbers::pi * frequency * i / 22050.0)));
    const engine::Bytes bytes = engine::encodeWav(pcm);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class AudioTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::filesystem::create_directories(assetFolder() / "sounds");
        writeTone(assetFolder() / "sounds" / "tone.wav", 200.0, 1.0);  // whole cycles: a seamless loop
        writeTone(assetFolder() / "sounds" / "blip.wav", 1000.0, 3.0);
        ASSERT_TRUE(engine::Audio::openOffline({kMixRate}).ok());
        ASSERT_EQ(engine::Audio::loadSounds(), 2);
        engine::SceneManager::addToBuild(0, "Sound", [this](engine::Scene&) {
            source_ = engine::createObject("Source")->addComponent<engine::AudioSource>();
            source_->sound = "tone";
            source_->loop = true;
        });
        runtime().start(0);
    }

    // The mix from now on, after `frames` frames.
    testing_support::Sound next(int frames) {
        const std::size_t from = engine::Audio::offlineMix().samples.size();
        stepFrames(frames);
        engine::Pcm part = engine::Audio::offlineMix();
        part.samples.erase(part.samples.begin(), part.samples.begin() + std::ptrdiff_t(from));
        return testing_support::toSound(part);
    }

    engine::Ref<engine::AudioSource> source_;
};

TEST_F(AudioTest, ListenerVolumeZeroIsDigitalSilenceFromTheNextBlockAndOneBringsItBack) {
    source_->play();
    const double playing = rms(next(30).samples);
    ASSERT_GT(playing, 3000.0);

    engine::Application::setListenerVolume(0.0f);
    const testing_support::Sound fading = next(1);
    EXPECT_EQ(fading.samples.size(), std::size_t(kBlock));
    EXPECT_TRUE(digitallySilent(next(30).samples));

    engine::Application::setListenerVolume(1.0f);
    next(1);
    EXPECT_NEAR(rms(next(30).samples), playing, playing * 0.05);
}

TEST_F(AudioTest, CuesAreHeardOverListenerVolumeZeroButNotWhileCovered) {
    engine::Application::setListenerVolume(0.0f);
    source_->play();
    engine::Audio::playOneShot("blip", 1.0, engine::SoundGroup::Cue);
    const testing_support::Sound cue = next(30);
    EXPECT_GT(rms(cue.samples), 3000.0);
    EXPECT_NEAR(dominantFrequency(cue.samples, kMixRate, 100, 2000), 1000.0, 5.0) << "the cue alone, not the tone";

    engine::Application::cover();
    next(1);
    EXPECT_TRUE(digitallySilent(next(30).samples));
    engine::Application::uncover();
    next(1);
    EXPECT_GT(rms(next(30).samples), 3000.0);
}

TEST_F(AudioTest, TheTimeScaleLowersAndHoldsEffectsButNotClicks) {
    struct Case {
        double timeScale;
        double effectHz;  // 0: the effect is held
    };
    const Case cases[] = {{1.0, 200.0},
                          {0.3, 200.0 * (1.0 - engine::kSlowMotionPitchDrop * 0.7)},
                          {0.02, 0.0},
                          {0.0001, 0.0},
                          {0.0, 0.0}};
    source_->play();
    for (const Case& c : cases) {
        engine::Time::setTimeScale(c.timeScale);
        next(1);
        const testing_support::Sound heard = next(30);
        if (c.effectHz > 0.0)
            EXPECT_NEAR(dominantFrequency(heard.samples, kMixRate, 50, 400), c.effectHz, 3.0) << c.timeScale;
        else
            EXPECT_TRUE(digitallySilent(heard.samples)) << c.timeScale;
    }
    // Still held at 0: a click is heard alone, at its own pitch.
    engine::Audio::playOneShot("blip", 1.0, engine::SoundGroup::Ui);
    const testing_support::Sound click = next(30);
    EXPECT_NEAR(dominantFrequency(click.samples, kMixRate, 100, 2000), 1000.0, 5.0);
    EXPECT_TRUE(source_->isPlaying()) << "held, not stopped";

    engine::Time::setTimeScale(1.0);
    next(1);
    EXPECT_NEAR(dominantFrequency(next(30).samples, kMixRate, 50, 400), 200.0, 3.0) << "it goes on";
}

TEST_F(AudioTest, AGroupAtVolumeZeroSilencesOnlyThatGroup) {
    source_->play();
    engine::Audio::setGroupVolume(engine::SoundGroup::Effects, 0.0);
    auto* music = engine::createObject("Music")->addComponent<engine::AudioSource>();
    music->sound = "blip";
    music->group = engine::SoundGroup::Music;
    music->play();
    next(1);
    const testing_support::Sound heard = next(30);
    EXPECT_NEAR(dominantFrequency(heard.samples, kMixRate, 100, 2000), 1000.0, 5.0);
    engine::Audio::setGroupVolume(engine::SoundGroup::Music, 0.0);
    next(1);
    EXPECT_TRUE(digitallySilent(next(30).samples));
}

TEST_F(AudioTest, ASourceSwitchedOffStopsAndOneThatPlaysOnEnableStartsAgain) {
    source_->playOnEnable = true;
    source_->object().setActive(false);
    EXPECT_FALSE(source_->isPlaying());
    next(1);
    EXPECT_TRUE(digitallySilent(next(10).samples));
    source_->object().setActive(true);
    EXPECT_TRUE(source_->isPlaying());
    next(1);
    EXPECT_GT(rms(next(10).samples), 3000.0);
}

TEST_F(AudioTest, UnreadableSoundFilesAreSkippedWithALogLine) {
    std::ofstream(assetFolder() / "sounds" / "broken.wav") << "not a sound";
    EXPECT_EQ(engine::Audio::loadSounds(), 2);
    EXPECT_TRUE(logged("audio: sounds/broken.wav skipped: not a RIFF/WAVE file"));
    EXPECT_FALSE(engine::Audio::hasSound("broken"));
    engine::Audio::playOneShot("broken");  // nothing to play: nothing happens
    EXPECT_EQ(engine::Audio::playingCount(), 0);
}

}  // namespace
