// Scripted play, run as a user would: "stunt --script FILE --seed N" repeats itself byte for byte,
// a malformed script stops the run before it starts, and "--autopilot LEVEL" plays from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_test.h"

namespace {

// A first launch: consent, then the boot, whose start-up ad is the house home ad (after the
// StartApp splash), closed at 5 s; the menu opens when 26 s of game time have passed (about 30 s),
// the garage 10 s after the level is picked; the second NextModleBtn finds the garage gone.
constexpr const char* kPlay = R"(# consent, the home ad, a level, the garage, a little driving, then the autopilot
at 0.1 press On_tickbutton
at 0.2 press On_consentokbutton
at 5 press on_CloseButton
at 0 await GetReward      # the panels over the menu's first opening
at 0 await RateLater
at 0 await CloseDailyRewardPanel
at 32 press OnPlay
at 33 press LevelSelection 0
at 44.5 press NextModleBtn
at 45 press PreviousModleBtn
at 46 press ModleSelctionBtn
at 46.5 press game_start
at 47 axis Vertical 1
at 49 key Space down
at 49.5 key Space up
at 50 axis Vertical 0
at 50 autopilot on    # and the car drives itself
at 54 press NextModleBtn
at 64 screenshot shot.png
at 74 quit
)";

class ScriptedPlayTest : public testing_support::ProgramTest {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = folder() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // A run from a fresh data folder of its own.
    testing_support::ProgramOutcome play(const std::string& data, std::vector<std::string> arguments) const {
        std::vector<std::string> args{"--headless", "--data", (folder() / data).string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return run(STUNT_PATH, args);
    }
};

TEST_F(ScriptedPlayTest, OneScriptAndSeedGiveOneTrace) {
    const std::string script = write("play.txt", kPlay).string();
    const auto first = play("a", {"--script", script, "--seed", "7"});
    const auto second = play("b", {"--script", script, "--seed", "7"});
    const auto other = play("c", {"--script", script, "--seed", "8"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.out, other.out);  // the sandbox networks' latencies are drawn from the seed
    for (const char* line : {"32.000\tpress\tOnPlay\n", "33.000\tpress\tLevelSelection 0\n", "\tstore\tMNum=0\n",
                             "46.500\tpress\tgame_start\n", "54.000\tpress\tNextModleBtn refused\n",
                             "64.000\tlog\tscreenshot shot.png skipped: no window\n"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;
    // quit ends the run in the frame of its time
    EXPECT_EQ(first.out.substr(first.out.rfind('\n', first.out.size() - 2) + 1, 6), "74.000");
}

TEST_F(ScriptedPlayTest, TraceKeepsOnlyTheKindsAsked) {
    const std::string script = write("play.txt", kPlay).string();
    const auto o = play("a", {"--script", script, "--trace", "press,time"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.find("\tlog\t"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\tpress\tOnPlay\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\ttime\t0.02\n"), std::string::npos) << o.out;

    const auto misspelt = play("b", {"--script", script, "--trace", "press,presss"});
    EXPECT_EQ(misspelt.status, 2);
    EXPECT_NE(misspelt.err.find("--trace: no trace kind 'presss'"), std::string::npos) << misspelt.err;
}

TEST_F(ScriptedPlayTest, AMalformedLineStopsTheRunBeforeItStarts) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"press OnPlay", "a line reads 'at SECONDS COMMAND'"},
        {"at soon press OnPlay", "'soon' is not a number of seconds"},
        {"at -1 quit", "'-1' is not a number of seconds"},
        {"at 3", "a line reads 'at SECONDS COMMAND'"},
        {"at 3 jump", "unknown command 'jump'"},
        {"at 3 press", "'press' takes OPERATION [INT]"},
        {"at 3 press LevelSelection three", "'three' is not a whole number"},
        {"at 3 axis Vertical 2", "an axis value is a number from -1 to 1, not '2'"},
        {"at 3 key Enter down", "unknown key 'Enter'"},
        {"at 3 axis Nope 1", "unknown axis 'Nope' (Horizontal, Vertical or Tilt)"},
        {"at 3 axis vertical 1", "unknown axis 'vertical' (Horizontal, Vertical or Tilt)"},
        {"at 3 key Space pressed", "a key goes down or up, not 'pressed'"},
        {"at 3 autopilot maybe", "the autopilot goes on or off, not 'maybe'"},
        {"at 3 ad dismiss", "an ad is closed, completed, skipped or clicked, not 'dismiss'"},
        {"at 3 await", "'await' takes OPERATION [INT]"},
        {"at 3 quit now", "'quit' takes nothing"},
        {"at 3 hold CarGas", "'hold' takes OPERATION down|up"},
        {"at 3 hold CarGas pressed", "a button is held down or let up, not 'pressed'"},
        {"at 3 frame 2", "'frame' takes nothing"},
        {"at 3 result 0", "a job is a whole number from 1, not '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string script =
            write("bad.txt", std::string("# fine\nat 1 press OnPlay\n\n") + c.line + "\n").string();
        const auto o = play("a", {"--offline", "--script", script});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");  // nothing ran
        EXPECT_NE(o.err.find(script + ":4: " + c.error), std::string::npos) << o.err;
    }
}

// However many awaits a script holds, the run does not slow to a halt: past a thousand it is refused.
TEST_F(ScriptedPlayTest, AScriptWaitsOnAtMostAThousandPresses) {
    std::string many;
    for (int i = 0; i < 200000; ++i) many += "at 0 await OnPlay\n";
    const std::string script = write("many.txt", many).string();
    const auto o = run("timeout", {"60", STUNT_PATH, "--headless", "--offline", "--data", (folder() / "a").string(),
                                   "--script", script, "--seconds", "5"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(script + ":1001: a script waits on at most 1000 presses"), std::string::npos) << o.err;

    const std::string enough = write("enough.txt", "at 0 await On_tickbutton\n" + many.substr(0, 999 * 18)).string();
    const auto fine = play("b", {"--offline", "--script", enough, "--seconds", "1", "--trace", "press"});
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_NE(fine.out.find("\tpress\tOn_tickbutton\n"), std::string::npos) << fine.out;
}

// A script saved by an editor that starts UTF-8 files with a byte-order mark plays as it reads.
TEST_F(ScriptedPlayTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    const std::string script = write("bom.txt",
                                     "\xEF\xBB\xBF"
                                     "at 0 await On_tickbutton\n")
                                   .string();
    const auto o = play("a", {"--offline", "--script", script, "--seconds", "1", "--trace", "press"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\tpress\tOn_tickbutton\n"), std::string::npos) << o.out;
}

// A script's press reaches what a finger would: not a button under an open panel, and not a
// button twice in one frame.
TEST_F(ScriptedPlayTest, APressStopsAtThePanelOverItsButton) {
    const std::string script = write("covered.txt", R"(at 0 await On_tickbutton
at 0 await On_consentokbutton
at 3.5 press OnPlay                # under the welcome panel
at 4 await GetReward
at 4 await RateLater
at 4 await CloseDailyRewardPanel
at 5 press UnloackLevels
at 5.5 press OnPlay
at 6 press levelp2
at 6.5 press levelp3
at 7 press LevelSelection 12
at 7 press LevelSelection 13      # the loading panel is over the page now
at 7.5 press LevelSelection 11
at 20 quit
)")
                                   .string();
    const auto o = play("a", {"--offline", "--script", script, "--trace", "press,scene"});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* line : {"3.500\tpress\tOnPlay refused\n", "\tpress\tGetReward\n", "5.500\tpress\tOnPlay\n",
                             "7.000\tpress\tLevelSelection 12\n", "7.000\tpress\tLevelSelection 13 refused\n",
                             "7.500\tpress\tLevelSelection 11 refused\n"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    const auto first = o.out.find("\tscene\tload 5 GamePlay single\n");
    ASSERT_NE(first, std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("\tscene\tload 5 GamePlay single\n", first + 1), std::string::npos) << "one level loads";
}

// The autopilot and a script both agree on the consent screen in the first frame: the OK button
// takes one press, and the boot loads once.
TEST_F(ScriptedPlayTest, AButtonTakesOnePressAFrameWhoeverPressesIt) {
    const std::string script =
        write("consent.txt", "at 0 await On_tickbutton\nat 0 await On_consentokbutton\n").string();
    const auto o =
        play("a", {"--offline", "--script", script, "--autopilot", "0", "--seconds", "4", "--trace", "press,scene"});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto count = [&](const std::string& line) {
        int n = 0;
        for (auto at = o.out.find(line); at != std::string::npos; at = o.out.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\tpress\tOn_consentokbutton\n"), 1) << o.out;
    EXPECT_EQ(count("\tscene\tload 1 Boot single\n"), 1) << o.out;
}

// A script drives as a player does: held arrow keys (the window's keyboard) or a finger on the gas
// pedal with the arrow for the bend; either way the car leaves the road at the first bend and the
// level fails.
TEST_F(ScriptedPlayTest, AScriptsKeysAndPedalsDriveTheCar) {
    const std::string start = R"(at 0 await On_tickbutton
at 0 await On_consentokbutton
at 0 await GetReward
at 0 await RateLater
at 0 await CloseDailyRewardPanel
at 0 await OnPlay
at 0 await LevelSelection 0
at 0 await ModleSelctionBtn
at 0 await game_start
)";
    for (const char* drive :
         {"at 18 key Up down\nat 20 key Right down\n", "at 18 hold CarGas down\nat 20 key D down\n"}) {
        SCOPED_TRACE(drive);
        const std::string script = write("drive.txt", start + drive + "at 40 quit\n").string();
        std::filesystem::remove_all(folder() / "a");
        const auto o = play("a", {"--offline", "--script", script, "--trace", "press,active"});
        ASSERT_EQ(o.status, 0) << o.err;
        const auto started = o.out.find("\tpress\tgame_start\n");
        ASSERT_NE(started, std::string::npos) << o.out;
        EXPECT_NE(o.out.find("\tactive\tCanvas/FailText on\n", started), std::string::npos) << o.out;
    }
}

// The session the README shows a newcomer: from a fresh data folder, against the demo server, the
// boot, the menu, level 1 driven to its end point and paid, and the menu again.
TEST_F(ScriptedPlayTest, TheFirstLookSessionPlaysTheBootTheMenuAndALevel) {
    const auto o =
        play("a", {"--script", std::string(STUNT_SESSIONS) + "/first_look.txt", "--trace", "scene,press,store"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::size_t at = 0;
    for (const char* line :
         {"\tscene\tload 1 Boot single\n", "\tscene\tload 4 GUI single\n", "\tpress\tOnPlay\n",
          "\tpress\tLevelSelection 0\n", "\tscene\tload 5 GamePlay single\n", "\tstore\tcashin=800\n",
          "\tstore\tlevel_number=1\n", "\tpress\tOnHome\n", "\tscene\tload 4 GUI single\n"}) {
        const auto found = o.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << o.out;
        at = found + 1;
    }
}

TEST_F(ScriptedPlayTest, TheAutopilotPlaysFromTheMenuToItsLevel) {
    // Level 1 is locked in a fresh data folder: the run opens every level first.
    const auto o = play("a", {"--offline", "--autopilot", "1", "--seconds", "120", "--trace", "press,store,log"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::size_t at = 0;
    for (const char* line :
         {"\tpress\tUnloackLevels\n", "\tpress\tOnPlay\n", "\tpress\tLevelSelection 1\n", "\tpress\tModleSelctionBtn\n",
          "\tstore\tMNum=0\n", "\tpress\tgame_start\n", "\tstore\tcashin=800\n", "\tstore\tlevel_number=2\n"}) {
        const auto found = o.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << o.out;
        at = found;
    }
}

TEST_F(ScriptedPlayTest, TheAutopilotDrivesModelZeroWhateverThePlayerDroveLast) {
    const std::string chooseModel2 = write("model2.txt", R"(at 0.1 press On_tickbutton
at 0.2 press On_consentokbutton
at 0 await GetReward      # the panels over the menu's first opening
at 0 await RateLater
at 0 await CloseDailyRewardPanel
at 5 press OnPlay
at 6 press LevelSelection 0
at 17 press UnlockCar
at 18 press NextModleBtn
at 19 press NextModleBtn
at 20 press ModleSelctionBtn
at 21 quit
)")
                                         .string();
    const auto before = play("a", {"--offline", "--script", chooseModel2, "--trace", "store"});
    ASSERT_NE(before.out.find("\tstore\tMNum=2\n"), std::string::npos) << before.out;
    const auto o = play("a", {"--offline", "--autopilot", "0", "--seconds", "100", "--trace", "press,store,log"});
    std::size_t at = 0;
    // It finishes the level: the finish pays its 300.
    for (const char* line : {"\tpress\tPreviousModleBtn\n", "\tpress\tPreviousModleBtn\n",
                             "\tpress\tModleSelctionBtn\n", "\tstore\tMNum=0\n", "\tstore\tcashin=800\n"}) {
        const auto found = o.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << o.out;
        at = found + 1;
    }
}

TEST_F(ScriptedPlayTest, AutopilotNeedsALevel) {
    for (const char* level : {"15", "-1", "x"}) {
        const auto o = play("a", {"--autopilot", level});
        EXPECT_EQ(o.status, 2) << level;
        EXPECT_NE(o.err.find("--autopilot needs a level from 0 to 14"), std::string::npos) << o.err;
    }
}

}  // namespace
