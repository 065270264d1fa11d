/*
 * Sets up a run for a player at a window and turns what the player does there into script
 * commands. Opening the backend comes first and installs the listener that translates each action;
 * the graphics preset is chosen later, because it reads and may write the stored preferences. The
 * scripted ad viewer, dialog answers and calendar claims are switched off separately, through
 * settings shared by the whole program.
 */
#include "app/windowed_run.h"

#include <vector>

#include "app/mediation_monitor.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/daily_rewards.h"
#include "platform/native_dialog.h"
#include "platform/sandbox/ad_screen.h"
#include "window/window_backend.h"

namespace app {

namespace {

// An axes action becomes two commands, Horizontal then Vertical, since a command carries one name
// and one value; each other kind becomes a single command.
std::vector<ScriptCommand> commandsOf(const window::PlayerAction& action) {
    if (action.kind == window::PlayerAction::Kind::Axes) {
        std::vector<ScriptCommand> axes(2);
        for (ScriptCommand& axis : axes) axis.kind = ScriptCommand::Kind::Axis;
        axes[0].name = "Horizontal";
        axes[0].value = action.horizontal;
        axes[1].name = "Vertical";
        axes[1].value = action.vertical;
        return axes;
    }
    using Kind = window::PlayerAction::Kind;
    ScriptCommand command;
    // Set for all the remaining kinds; the two ad cases below replace the name with "close" or
    // "click".
    command.name = action.operation;
    command.on = action.down;
    switch (action.kind) {
        case Kind::Key:
            command.kind = ScriptCommand::Kind::Key;
            command.key = action.key;
            break;
        case Kind::Click:
            command.kind = ScriptCommand::Kind::Press;
            command.argument = action.argument;
            break;
        case Kind::Hold: command.kind = ScriptCommand::Kind::Hold; break;
        case Kind::AdClose:
            command.kind = ScriptCommand::Kind::Ad;
            command.name = "close";
            break;
        case Kind::AdClick:
            command.kind = ScriptCommand::Kind::Ad;
            command.name = "click";
            break;
        case Kind::Axes: break;
    }
    return {command};
}

}  // namespace

engine::Result<RunBackend> openBackend(bool headless, std::function<void(ScriptCommand)> player) {
    // Both pointers stay null, which stands for the virtual clock and no drawing.
    if (headless) return RunBackend{};
    auto window = window::WindowBackend::open({});
    if (!window) return engine::fail(window.error());
    (*window)->addTool(engine::Key::F1, drawMediationMonitor);
    // The listener holds its own copy of `player`, as it is called long after this function has
    // returned. An empty `player` installs no listener, so it is never called.
    if (player)
        (*window)->setPlayerListener([player](const window::PlayerAction& action) {
            for (const ScriptCommand& command : commandsOf(action)) player(command);
        });
    return RunBackend{std::make_unique<engine::RealClock>(), std::move(*window)};
}

void chooseGraphics(engine::Backend& backend, std::optional<engine::GraphicsPreset> asked) {
    // Any backend other than the window is left alone, so the call does nothing for it.
    auto* window = dynamic_cast<window::WindowBackend*>(&backend);
    if (!window) return;
    // Returns before the store is touched, so a preset asked for once does not replace the kept
    // one.
    if (asked) {
        engine::Graphics::setPreset(*asked);
        return;
    }
    // A stored text that names no preset falls through to the measurement, whose result then
    // overwrites it.
    if (const auto kept = engine::presetNamed(engine::Prefs::getString(engine::kGraphicsPresetKey))) {
        engine::Graphics::setPreset(*kept);
        return;
    }
    const engine::GraphicsPreset measured = window->measureGraphics();
    engine::Log::write(std::string("graphics: measured this machine, chose ") + engine::nameOf(measured));
    engine::Graphics::setPreset(measured);
    engine::Prefs::setString(engine::kGraphicsPresetKey, engine::nameOf(measured));
}

void letThePlayerAct() {
    platform::sandbox::AdScreen::setViewer({platform::sandbox::ViewerAction::None, 0.0});
    platform::DialogSettings dialogs;
    dialogs.answers = {platform::DialogAnswer::None};
    platform::NativeDialogPlugin::configure(dialogs);
    // Starts from the current settings and changes only the automatic claim, so the rest of the
    // calendar stays as configured. The dialog settings above instead start from their defaults.
    platform::DailyRewardsSettings calendar = platform::DailyRewards::settings();
    calendar.autoClaim = false;
    platform::DailyRewards::configure(calendar);
}

}  // namespace app
