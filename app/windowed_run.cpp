/*
 * Picks the clock and backend for a run, and hands ads, dialogs and the daily calendar over from
 * scripted answers to the player.
 */
#include "app/windowed_run.h"

#include "app/mediation_monitor.h"
#include "platform/daily_rewards.h"
#include "platform/native_dialog.h"
#include "platform/sandbox/ad_screen.h"
#include "window/window_backend.h"

namespace app {

engine::Result<RunBackend> openBackend(bool headless) {
    if (headless) return RunBackend{};
    auto window = window::WindowBackend::open({});
    if (!window) return engine::fail(window.error());
    (*window)->addTool(engine::Key::F1, drawMediationMonitor);
    return RunBackend{std::make_unique<engine::RealClock>(), std::move(*window)};
}

void letThePlayerAct() {
    platform::sandbox::AdScreen::setViewer({platform::sandbox::ViewerAction::None, 0.0});
    platform::DialogSettings dialogs;
    dialogs.answers = {platform::DialogAnswer::None};
    platform::NativeDialogPlugin::configure(dialogs);
    // Starts from the current settings so only autoClaim changes; a default-constructed struct
    // would drop the calendar values applied earlier, which is why this runs after them.
    platform::DailyRewardsSettings calendar = platform::DailyRewards::settings();
    calendar.autoClaim = false;
    platform::DailyRewards::configure(calendar);
}

}  // namespace app
