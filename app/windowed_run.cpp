#include "app/windowed_run.h"

#include "app/mediation_monitor.h"
#include "platform/daily_rewards.h"
#include "platform/native_dialog.h"
#include "platform/sandbox/ad_screen.h"
#include "window/window_backend.h"

namespace app {

namespace {

ScriptCommand commandOf(const window::PlayerAction& action) {
    using Kind = window::PlayerAction::Kind;
    ScriptCommand command;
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
    }
    return command;
}

}  // namespace

engine::Result<RunBackend> openBackend(bool headless, std::function<void(ScriptCommand)> player) {
    if (headless) return RunBackend{};
    auto window = window::WindowBackend::open({});
    if (!window) return engine::fail(window.error());
    (*window)->addTool(engine::Key::F1, drawMediationMonitor);
    if (player)
        (*window)->setPlayerListener([player](const window::PlayerAction& action) { player(commandOf(action)); });
    return RunBackend{std::make_unique<engine::RealClock>(), std::move(*window)};
}

void letThePlayerAct() {
    platform::sandbox::AdScreen::setViewer({platform::sandbox::ViewerAction::None, 0.0});
    platform::DialogSettings dialogs;
    dialogs.answers = {platform::DialogAnswer::None};
    platform::NativeDialogPlugin::configure(dialogs);
    platform::DailyRewardsSettings calendar = platform::DailyRewards::settings();
    calendar.autoClaim = false;
    platform::DailyRewards::configure(calendar);
}

}  // namespace app
