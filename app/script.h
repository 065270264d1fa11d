// Script: timed commands for a run of the game, read from a file ("stunt --script FILE").
//
// One command a line, "at SECONDS COMMAND", SECONDS since launch (virtual seconds when headless);
// `#` starts a comment, blank lines are skipped:
//
//     at 4 press OnPlay                 clicks the button of the operation as a finger would
//                                       (engine::Ui::tap: active, interactable, not covered)
//     at 5 press LevelSelection 3       ... bound to that argument
//     at 6 await game_start             from then on, clicks it in the first frame one can be clicked
//                                       (later commands do not wait for it)
//     at 20 axis Vertical 1             holds an input axis (-1..1): Horizontal, Vertical or Tilt
//     at 21 key Space down              holds a key as the window's keyboard does (names as
//                                       engine::Key: A..Z, Up, Escape, F1, ...): Up drives, F1
//                                       shows the monitor
//     at 22 key Space up
//     at 22.5 hold CarGas down          a finger on the button of the operation (up: lets go)
//     at 23 autopilot on                the autopilot drives the player's car (off: hands back)
//     at 40 ad close                    the player closes the full-screen ad on screen, if any
//                                       (also complete, skip, click)
//     at 60 screenshot shots/end.png    a picture of the window (windowed runs only)
//     at 90 quit
//
// A session recorded in the window ("stunt --record FILE") also has a line "at SECONDS frame" for
// the start of each of its frames and "at SECONDS result JOB" for each worker result a frame
// received; played headless, its frames start at those times, receive those results, and its
// commands run where the window took the player's input, so the run repeats the window's.
//
// Reading checks every line first: a malformed one stops the run before it starts, with the file
// name, the line number and what is wrong. A script is at most kMaxScriptBytes long and awaits at
// most kMaxAwaits presses, so that every frame's look for awaited buttons stays short. Commands run in the order of
// their times (lines of one time in file order), each at the end of the first frame that starts at or after its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/result.h"

namespace app {

constexpr std::size_t kMaxScriptBytes = 16u << 20;
constexpr int kMaxAwaits = 1000;

struct ScriptCommand {
    enum class Kind { Press, Await, Axis, Key, Hold, Autopilot, Ad, Screenshot, Frame, Result, Quit };

    double at = 0.0;  // seconds since launch
    Kind kind = Kind::Quit;
    std::string name;             // operation, axis, file, or what is done to the ad on screen
    std::optional<int> argument;  // press: the operation's argument
    double value = 0.0;           // axis: the value
    engine::Key key = engine::Key::Space;
    bool on = false;  // key down, button held down, autopilot on
    int line = 0;
};

engine::Result<std::vector<ScriptCommand>> parseScript(std::string_view text, std::string_view fileName);

// What a recorded session says of its window's frames: when each began, and which worker results
// (engine::Background's job numbers) it received, in order.
struct RecordedTimes {
    std::vector<double> frames;
    std::vector<std::pair<double, std::uint64_t>> results;  // frame start, job
};
// Takes the "frame" and "result" lines out of the commands (none for a script written by hand).
RecordedTimes takeRecordedTimes(std::vector<ScriptCommand>& commands);

// The command as a script line that reads back as the same command, times and values exactly.
std::string scriptLine(const ScriptCommand& command);

// What the commands reach beyond the engine: the autopilot and the window's pictures.
struct ScriptHooks {
    std::function<void(bool on)> autopilot;
    // False when there is no window to take a picture of.
    std::function<bool(const std::string& file)> screenshot;
    // Each command as it takes its turn (an awaited one as the press it became), but pictures.
    std::function<void(const ScriptCommand& command)> played;
};

// Runs a script's commands as their times come.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHooks hooks);

    // Runs every command whose time is at or before `now`, seconds since launch.
    void runDue(double now);
    bool finished() const { return next_ == commands_.size() && waiting_.empty(); }

private:
    void run(const ScriptCommand& command);
    void played(const ScriptCommand& command) const;

    std::vector<ScriptCommand> commands_;
    std::vector<ScriptCommand> waiting_;  // awaited presses whose button has not been clickable yet
    ScriptHooks hooks_;
    std::size_t next_ = 0;
};

}  // namespace app
