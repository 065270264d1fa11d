#include "app/windowed_run.h"

#include "app/mediation_monitor.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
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

void chooseGraphics(engine::Backend& backend, std::optional<engine::GraphicsPreset> asked) {
    auto* window = dynamic_cast<window::WindowBackend*>(&backend);
    if (!window) return;
    std::optional<engine::GraphicsPreset> preset = asked;
    if (!preset) preset = engine::presetNamed(engine::Prefs::getString(engine::kGraphicsPresetKey));
    if (!preset) {
        preset = window->measureGraphics();
        engine::Log::write(std::string("graphics: measured this machine, chose ") + engine::nameOf(*preset));
    }
    engine::Graphics::setPreset(*preset);
    if (engine::Prefs::getString(engine::kGraphicsPresetKey) != engine::nameOf(*preset))
        engine::Prefs::setString(engine::kGraphicsPresetKey, engine::nameOf(*preset));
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
