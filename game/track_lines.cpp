/*
 * Builds a level object's driving line on the first request and keeps the outcome, good or bad, in
 * a per-level slot that later calls return directly. The handler registered with ProcessState
 * empties every slot, after which levels are read again.
 */
#include "game/track_lines.h"

#include <array>
#include <optional>

#include "engine/log.h"
#include "engine/process_state.h"

namespace game {

namespace {
// Per level object: not read yet (empty optional), read (a line or null).
std::array<std::optional<std::shared_ptr<const DrivingLine>>, kLevelCount>& lines() {
    static std::array<std::optional<std::shared_ptr<const DrivingLine>>, kLevelCount> cache;
    return cache;
}
const bool registered = engine::ProcessState::add([] { lines() = {}; });
}  // namespace

std::shared_ptr<const DrivingLine> TrackLines::of(int levelObject) {
    if (levelObject < 0 || levelObject >= kLevelCount) return nullptr;
    auto& slot = lines()[std::size_t(levelObject)];
    if (!slot) {
        auto track = loadTrack(levelObject);
        if (track) {
            slot = std::make_shared<const DrivingLine>(DrivingLine::build(*track));
        } else {
            engine::Log::write("Track: " + track.error());
            // Puts a null pointer inside the optional, which leaves the slot filled: a failed
            // level is not loaded or logged again, and the dereference below stays valid.
            slot = nullptr;
        }
    }
    return *slot;
}

}  // namespace game
