// A scripted drive heard from its sound: "stunt --headless --audio-out FILE" writes the run's mix,
// and the file shows the engine note rising with the car's speed, the pause panel's digital silence
// from the block after the press, the note back on resume, and the same bytes for one script and
// seed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/key_value_store.h"
#include "game/sound_switches.h"
#include "tests/support/program_test.h"
#include "tests/support/sound_measure.h"

namespace {

using testing_support::bandLevel;
using testing_support::digitallySilent;
using testing_support::dominantFrequency;
using testing_support::rms;

// The script's moments (tests/app/scripts/drive_sound.txt), seconds since launch.
constexpr double kThrottle = 17.0;
constexpr double kPause = 21.0;
constexpr double kResume = 23.0;
constexpr double kBlock = 1.0 / 60.0;  // one frame's samples

class SoundRunTest : public testing_support::ProgramTest {
protected:
    // Plays the drive into `name` in the test's folder; returns the file. `fall` is when the car
    // left the road (the fall volume's slow motion began).
    std::filesystem::path drive(const std::string& name, double* fall = nullptr) const {
        const std::filesystem::path wav = folder() / (name + ".wav");
        const auto o = run(STUNT_PATH, {"--headless", "--offline", "--data", (folder() / name).string(), "--script",
                                        std::string(STUNT_TEST_SCRIPTS) + "/drive_sound.txt", "--audio-out",
                                        wav.string(), "--trace", "press,time"});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find("press\tOnPause"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("press\tOnResume"), std::string::npos) << o.out;
        const auto slowMotion = o.out.find("\ttime\t0.3\n");
        EXPECT_NE(slowMotion, std::string::npos) << o.out;
        if (fall && slowMotion != std::string::npos) *fall = std::stod(o.out.substr(o.out.rfind('\n', slowMotion) + 1));
        return wav;
    }

    // The engine note: the strongest frequency of the bass in 0.4 s from `at`.
    static double note(const testing_support::Sound& mix, double at) {
        return dominantFrequency(mix.between(at, at + 0.4), mix.sampleRate, 40, 500);
    }
};

TEST_F(SoundRunTest, TheEngineNoteRisesWithSpeedThePauseIsSilentAndResumeBringsItBack) {
    double fall = 0.0;
    const testing_support::Sound mix = testing_support::readSound(drive("run", &fall));
    ASSERT_GT(mix.seconds(), 26.0);

    // Full throttle from a standstill: the car gains speed every second, and so does the note.
    double previous = 0.0;
    for (double at = kThrottle + 0.2; at < kPause - 0.4; at += 0.8) {
        const double heard = note(mix, at);
        EXPECT_GT(heard, previous + 5.0) << "at " << at << " s";
        previous = heard;
    }
    const double before = note(mix, kPause - 0.5);
    EXPECT_GT(before, 1.6 * note(mix, kThrottle + 0.2));

    // The press's frame fades; every sample from the next block to the resume is 0.
    const double loud = rms(mix.between(kPause - 0.5, kPause));
    EXPECT_GT(loud, 1000.0);
    EXPECT_TRUE(digitallySilent(mix.between(kPause + kBlock, kResume)));

    // The note is back at its pitch (the car kept its speed) and its loudness.
    EXPECT_NEAR(note(mix, kResume + kBlock), before, before * 0.1);
    EXPECT_GT(rms(mix.between(kResume + kBlock, kResume + 0.5)), 0.7 * loud);

    // Off the road: the listener volume 0 silences the engine, the fail sting (a cue) is heard
    // over it, and once it has sounded (1.4 s) nothing is.
    ASSERT_GT(fall, kResume);
    const testing_support::Sound sting{mix.sampleRate, mix.between(fall + kBlock, fall + 1.0)};
    EXPECT_GT(rms(sting.samples), 500.0);
    EXPECT_GT(dominantFrequency(sting.samples, mix.sampleRate, 40, 500), 300.0) << "the sting's notes, not the engine";
    EXPECT_TRUE(digitallySilent(mix.between(fall + 1.5, mix.seconds())));
}

TEST_F(SoundRunTest, OneScriptAndSeedGiveTheSameFileByteForByte) {
    const auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string first = bytes(drive("first"));
    const std::string second = bytes(drive("second"));
    ASSERT_GT(first.size(), 44u * 1000u);
    EXPECT_TRUE(first == second) << "the two runs' sounds differ";
}

TEST_F(SoundRunTest, TheWindowPlaysThroughTheSoundDeviceOrSaysThereIsNone) {
    const auto o = runWindowed(STUNT_PATH, {"--offline", "--data", (folder() / "data").string(), "--seconds", "2"});
    ASSERT_EQ(o.status, 0) << o.err;
    const bool device = o.err.find("stunt: sound plays through ") != std::string::npos;
    const bool none =
        o.err.find("stunt: no sound device could be opened; the game plays without sound\n") != std::string::npos;
    EXPECT_TRUE(device != none) << o.err;
}

// When the trace line "KIND\tTEXT" came, in seconds; -1 when it did not.
double when(const std::string& trace, const std::string& line) {
    const auto at = trace.find("\t" + line + "\n");
    return at == std::string::npos ? -1.0 : std::stod(trace.substr(trace.rfind('\n', at) + 1));
}

TEST_F(SoundRunTest, TheFinishPlaysItsFanfareAndTicksThenTheCompletionIsSilent) {
    // A player who turned the music off, so the finish's sounds stand alone.
    const std::filesystem::path data = folder() / "data";
    std::filesystem::create_directories(data);
    ASSERT_TRUE(engine::Prefs::open(data / engine::kPrefsFileName).ok());
    engine::Prefs::setInt(game::SoundSwitches::kMusicOffKey, 1);
    engine::Prefs::close();
    const std::filesystem::path wav = folder() / "finish.wav";
    const auto o = run(STUNT_PATH, {"--headless", "--offline", "--data", data.string(), "--autopilot", "0", "--seconds",
                                    "70", "--audio-out", wav.string(), "--trace", "active,volume"});
    ASSERT_EQ(o.status, 0) << o.err;
    const double arrival = when(o.out, "active\tEndpoint/FinalCam on");
    const double points = when(o.out, "active\tCanvas/PointsPanel on");
    const double completed = when(o.out, "volume\t0");
    ASSERT_GT(arrival, 0.0) << o.out;
    ASSERT_GT(points, arrival);
    ASSERT_GT(completed, points + 2.5);
    const testing_support::Sound mix = testing_support::readSound(wav);
    const auto level = [&mix](double from, double to, double low, double high) {
        return bandLevel(mix.between(from, to), mix.sampleRate, low, high);
    };

    // The fanfare's last note, G5 (784 Hz), rings out over the car coming to rest.
    EXPECT_NEAR(dominantFrequency(mix.between(arrival + 0.5, arrival + 1.5), mix.sampleRate, 700, 850), 784.0, 5.0);
    EXPECT_GT(level(arrival + 0.5, arrival + 1.5, 775, 795), 5.0 * level(arrival - 1.0, arrival, 775, 795));
    // The count-up ticks (1800 Hz) while the bars fill, and not before the car arrived.
    EXPECT_GT(level(points + 0.1, completed - 2.0, 1750, 1850), 10.0 * level(arrival - 1.0, arrival, 1750, 1850));
    // The completion sets the listener volume to 0: from the next block on, nothing.
    EXPECT_TRUE(digitallySilent(mix.between(completed + kBlock, mix.seconds())));
}

}  // namespace
