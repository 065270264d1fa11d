// The backend of a run: a window a player plays on the wall clock, or none (headless, on the
// virtual clock). Windowed, the player is the one who acts on shown ads, native dialogs and the
// daily-reward calendar, so the scripted viewer, dialog answers and calendar claims of the
// settings stand aside, and F1 shows the mediation monitor.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/script.h"
#include "engine/graphics_preset.h"
#include "engine/result.h"
#include "engine/runtime.h"

namespace app {

struct RunBackend {
    std::unique_ptr<engine::Clock> clock;      // null: the runtime's virtual clock
    std::unique_ptr<engine::Backend> backend;  // null: draws nothing, reads no input
};

// Opens the window (unless headless); fails when no window can be opened. Windowed, `player` (when
// set) hears what the player does in the window as the script commands that do the same.
engine::Result<RunBackend> openBackend(bool headless, std::function<void(ScriptCommand)> player = nullptr);

// Windowed only, once the store is open: the graphics preset of the run. `asked` (the command
// line's) is this run's alone; else the kept one (the settings panel's); else, on the first
// windowed launch, a short measurement chooses one and it is kept (engine::kGraphicsPresetKey).
void chooseGraphics(engine::Backend& backend, std::optional<engine::GraphicsPreset> asked);

// Windowed only, once the settings are applied: the player answers ads, dialogs and the calendar.
void letThePlayerAct();

}  // namespace app
