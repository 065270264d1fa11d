/*
 * Turns timed text lines into commands, commands back into lines, and carries the commands out as
 * time passes. parseScript checks and sorts the whole text first; takeRecordedTimes can then lift
 * out the frame and result entries, and ScriptPlayer steps through its list with next_. Awaits
 * that cannot be tapped yet move to waiting_, which runDue tries again before it runs newly due
 * commands. A new kind of command has to be added to readCommand, scriptLine and ScriptPlayer::run
 * together, because they must agree on which fields it uses.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/words.h"
#include "physics/mobile_input.h"
#include "platform/sandbox/ad_screen.h"

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Succeeds only if the whole word is a number that fits T: "3x" stops before the end and is
// refused, as is an int out of range. For a double, from_chars also accepts "inf" and "nan", so
// callers test isfinite themselves.
template <typename T>
bool number(std::string_view word, T& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

// The axes a player moves: the keyboard's (or a stick's) steering and throttle, the device's tilt.
constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical", physics::MobileInput::kTiltAxis};

// Reads the command after "at SECONDS"; the error text when it is not understood.
std::optional<std::string> readCommand(const std::vector<std::string_view>& w, ScriptCommand& command) {
    // The caller has made sure of at least three words, so w[2] exists. args counts what follows
    // the verb: "at 5 press LevelSelection 3" has five words and gives 2.
    const std::string_view verb = w[2];
    const std::size_t args = w.size() - 3;
    // Has to be asked before w[3] or w[4] is read, since it is what proves that those words exist.
    auto takes = [&](std::size_t minimum, std::size_t maximum, const char* usage) -> std::optional<std::string> {
        if (args < minimum || args > maximum) return engine::quoted(verb) + " takes " + usage;
        return std::nullopt;
    };
    // Both kinds fill the same fields, which lets the player turn an await into a press by
    // changing its kind alone.
    if (verb == "press" || verb == "await") {
        command.kind = verb == "press" ? Kind::Press : Kind::Await;
        if (auto e = takes(1, 2, "OPERATION [INT]")) return e;
        command.name = w[3];
        if (args == 2) {
            int argument = 0;
            if (!number(w[4], argument)) return engine::quoted(w[4]) + " is not a whole number";
            command.argument = argument;
        }
    } else if (verb == "axis") {
        command.kind = Kind::Axis;
        if (auto e = takes(2, 2, "NAME VALUE")) return e;
        if (std::find(std::begin(kAxisNames), std::end(kAxisNames), w[3]) == std::end(kAxisNames))
            return "unknown axis '" + std::string(w[3]) + "' (Horizontal, Vertical or Tilt)";
        command.name = w[3];
        // The finite test is needed besides the range: a NaN compares false with both -1 and 1 and
        // would pass.
        if (!number(w[4], command.value) || !std::isfinite(command.value) || command.value < -1.0 ||
            command.value > 1.0)
            return "an axis value is a number from -1 to 1, not '" + std::string(w[4]) + "'";
    } else if (verb == "key") {
        command.kind = Kind::Key;
        if (auto e = takes(2, 2, "NAME down|up")) return e;
        const auto key = engine::keyNamed(w[3]);
        if (!key) return "unknown key '" + std::string(w[3]) + "'";
        command.key = *key;
        command.name = w[3];
        if (w[4] != "down" && w[4] != "up") return "a key goes down or up, not '" + std::string(w[4]) + "'";
        command.on = w[4] == "down";
    } else if (verb == "hold") {
        command.kind = Kind::Hold;
        if (auto e = takes(2, 2, "OPERATION down|up")) return e;
        command.name = w[3];
        if (w[4] != "down" && w[4] != "up") return "a button is held down or let up, not '" + std::string(w[4]) + "'";
        command.on = w[4] == "down";
    } else if (verb == "frame") {
        command.kind = Kind::Frame;
        if (auto e = takes(0, 0, "nothing")) return e;
    } else if (verb == "result") {
        command.kind = Kind::Result;
        if (auto e = takes(1, 1, "JOB")) return e;
        int job = 0;
        // Starting from 1 keeps the number positive for the unsigned conversion in
        // takeRecordedTimes.
        if (!number(w[3], job) || job < 1) return "a job is a whole number from 1, not '" + std::string(w[3]) + "'";
        command.argument = job;
    } else if (verb == "autopilot") {
        command.kind = Kind::Autopilot;
        if (auto e = takes(1, 1, "on|off")) return e;
        if (w[3] != "on" && w[3] != "off") return "the autopilot goes on or off, not '" + std::string(w[3]) + "'";
        command.on = w[3] == "on";
    } else if (verb == "ad") {
        command.kind = Kind::Ad;
        if (auto e = takes(1, 1, "close|complete|skip|click")) return e;
        if (w[3] != "close" && w[3] != "complete" && w[3] != "skip" && w[3] != "click")
            return "an ad is closed, completed, skipped or clicked, not '" + std::string(w[3]) + "'";
        command.name = w[3];
    } else if (verb == "screenshot") {
        command.kind = Kind::Screenshot;
        if (auto e = takes(1, 1, "FILE")) return e;
        command.name = w[3];
    } else if (verb == "quit") {
        command.kind = Kind::Quit;
        if (auto e = takes(0, 0, "nothing")) return e;
    } else {
        return "unknown command '" + std::string(verb) + "'";
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first line it cannot accept and returns no commands then, only the error with file
// name and line number. Empty text, or text of comments alone, gives an empty list.
engine::Result<std::vector<ScriptCommand>> parseScript(std::string_view text, std::string_view fileName) {
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    int awaits = 0;
    // An editor may begin a UTF-8 file with a byte-order mark.
    std::size_t position = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (position < text.size()) {
        // Without a final newline, find returns npos and min brings it back to the text's end. For
        // the nine characters "at 1 quit", newline is 9 and position becomes 10, which ends the
        // loop.
        const std::size_t newline = std::min(text.find('\n', position), text.size());
        std::string_view line = text.substr(position, newline - position);
        position = newline + 1;
        ++lineNumber;
        // The cut comes before the split into words, so a '#' inside a name or file path starts a
        // comment too. Skipped lines have already been counted, which keeps the reported numbers
        // true to the file.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto w = engine::words(line);
        if (w.empty()) continue;
        const std::string where = std::string(fileName) + ":" + std::to_string(lineNumber) + ": ";
        ScriptCommand command;
        command.line = lineNumber;
        if (w[0] != "at" || w.size() < 3) return engine::fail(where + "a line reads 'at SECONDS COMMAND'");
        if (!number(w[1], command.at) || !std::isfinite(command.at) || command.at < 0.0)
            return engine::fail(where + engine::quoted(w[1]) + " is not a number of seconds");
        if (auto error = readCommand(w, command)) return engine::fail(where + *error);
        // The count rises only for awaits, because && skips the increment for other kinds. The
        // 1000th is accepted and the 1001st fails.
        if (command.kind == Kind::Await && ++awaits > kMaxAwaits)
            return engine::fail(where + "a script waits on at most " + std::to_string(kMaxAwaits) + " presses");
        commands.push_back(std::move(command));
    }
    // The player stops at the first command that is not yet due, so the list must be in time
    // order. The stable sort keeps lines with equal times in file order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return commands;
}

// Both lists keep the order of the commands, so they rise in time when these come from
// parseScript. Each Result must carry its argument, as readCommand ensures, because it is
// dereferenced unchecked.
RecordedTimes takeRecordedTimes(std::vector<ScriptCommand>& commands) {
    RecordedTimes times;
    for (const ScriptCommand& command : commands) {
        if (command.kind == Kind::Frame) times.frames.push_back(command.at);
        if (command.kind == Kind::Result) times.results.push_back({command.at, std::uint64_t(*command.argument)});
    }
    // Runs after the copying loop, as it discards the entries the times were read from.
    std::erase_if(commands, [](const ScriptCommand& c) { return c.kind == Kind::Frame || c.kind == Kind::Result; });
    return times;
}

// The counterpart of readCommand: words come out in the order it expects, and a command without an
// argument gets no trailing word.
std::string scriptLine(const ScriptCommand& command) {
    // The longest such number, like -1.7976931348623157e+308, takes 24 characters and a
    // terminator, so 32 are enough. A time of 0.1 is written as 0.10000000000000001.
    char at[32];
    // 17 significant digits read back as the same double, so a replay sees the same times.
    std::snprintf(at, sizeof at, "%.17g", command.at);
    std::string line = std::string("at ") + at + " ";
    const std::string argument = command.argument ? " " + std::to_string(*command.argument) : "";
    switch (command.kind) {
        case Kind::Press: return line + "press " + command.name + argument;
        case Kind::Await: return line + "await " + command.name + argument;
        case Kind::Axis: {
            char value[32];
            std::snprintf(value, sizeof value, "%.17g", command.value);
            return line + "axis " + command.name + " " + value;
        }
        // The name is taken from the key and not from command.name, so the line is right even if
        // only the key was filled in.
        case Kind::Key:
            return line + "key " + std::string(engine::keyName(command.key)) + (command.on ? " down" : " up");
        case Kind::Hold: return line + "hold " + command.name + (command.on ? " down" : " up");
        case Kind::Autopilot: return line + (command.on ? "autopilot on" : "autopilot off");
        case Kind::Ad: return line + "ad " + command.name;
        case Kind::Screenshot: return line + "screenshot " + command.name;
        case Kind::Frame: return line + "frame";
        case Kind::Result: return line + "result" + argument;
        case Kind::Quit: return line + "quit";
    }
    return line;
}

// The commands must already be sorted by time, as parseScript leaves them; they are not sorted
// again here.
ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHooks hooks)
    : commands_(std::move(commands)), hooks_(std::move(hooks)) {}

// Older awaits get their try first, then the commands now due. With now at 6.02 and commands at 4,
// 6 and 6.5, the first two run and next_ stays on the third. An await that fails in this call is
// not tried again until the next one. A successful tap removes the entry, so each await clicks
// once.
void ScriptPlayer::runDue(double now) {
    std::erase_if(waiting_, [this](const ScriptCommand& c) {
        if (!engine::Ui::tap(c.name, c.argument)) return false;
        ScriptCommand pressed = c;
        pressed.kind = Kind::Press;
        played(pressed);
        return true;
    });
    while (next_ < commands_.size() && commands_[next_].at <= now) run(commands_[next_++]);
}

void ScriptPlayer::played(const ScriptCommand& command) const {
    if (hooks_.played) hooks_.played(command);
}

// Reports the command to the played hook before acting on it, so a press that is then refused has
// been reported as well. An await is held back until its tap succeeds and is then reported as a
// press, which is how a recorded line can repeat the click at its actual turn.
void ScriptPlayer::run(const ScriptCommand& command) {
    if (command.kind != Kind::Await && command.kind != Kind::Screenshot) played(command);
    switch (command.kind) {
        case Kind::Press:
            // A refused press is traced and dropped; unlike an await, it gets no second try.
            if (!engine::Ui::tap(command.name, command.argument)) {
                const std::string pressed =
                    command.argument ? command.name + " " + std::to_string(*command.argument) : command.name;
                engine::Trace::emit("press", pressed + " refused");
            }
            return;
        case Kind::Await:
            // Tried at once, so a button that is already clickable does not wait for another
            // runDue call.
            if (engine::Ui::tap(command.name, command.argument)) {
                ScriptCommand pressed = command;
                pressed.kind = Kind::Press;
                played(pressed);
            } else {
                waiting_.push_back(command);
            }
            return;
        // If no button can be reached, a press down does nothing and leaves no trace entry.
        case Kind::Hold:
            // A finger goes down only on a button it can reach, and lets go of the one it holds.
            if (!command.on)
                engine::Ui::hold(command.name, false);
            else if (engine::Button* button = engine::Ui::reachableButton(command.name))
                button->setHeld(true);
            return;
        // These carry timing and not an action, so one left in the list passes without effect
        // beyond the played report.
        case Kind::Frame:
        case Kind::Result: return;
        case Kind::Axis: engine::Input::setAxis(command.name, command.value); return;
        case Kind::Key:
            // The way the window's own keys go, so F1 opens the monitor and the arrows drive.
            engine::Runtime::current()->backend().key(command.key, command.on);
            return;
        case Kind::Autopilot:
            if (hooks_.autopilot) hooks_.autopilot(command.on);
            return;
        case Kind::Ad:
            // readCommand admits just these four words, so exactly one test matches for a parsed
            // command.
            if (command.name == "close") platform::sandbox::AdScreen::close();
            if (command.name == "complete") platform::sandbox::AdScreen::complete();
            if (command.name == "skip") platform::sandbox::AdScreen::skip();
            if (command.name == "click") platform::sandbox::AdScreen::click();
            return;
        case Kind::Screenshot:
            // A missing hook and one that returns false end in the same log line, and the script
            // goes on.
            if (!hooks_.screenshot || !hooks_.screenshot(command.name))
                engine::Log::write("screenshot " + command.name + " skipped: no window");
            return;
        case Kind::Quit: engine::Application::quit(); return;
    }
}

}  // namespace app
