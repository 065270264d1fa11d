/*
 * Decides how a load ends at the moment it starts and delivers that result later through a timer.
 * Each start takes a new generation, which its report compares on arrival, so a cancelled load
 * stays silent. If the owner has gone, the drop callback runs in place of the result.
 */
#include "platform/sandbox/pending_load.h"

#include "engine/main_thread.h"
#include "platform/sandbox/ad_record.h"

namespace platform::sandbox {

bool PendingLoad::start(Network network, const std::string& adUnit, std::weak_ptr<void> alive,
                        std::function<void(const LoadOutcome&)> done, std::function<void(const LoadOutcome&)> dropped) {
    // Refused before decideLoad(), so a refused load uses up no script step or chance draw.
    if (inFlight_) return false;
    inFlight_ = true;
    const LoadOutcome outcome = Sandbox::decideLoad(network, adUnit);
    // The first start takes 1, cancel() makes it 2 and the next start takes 3: the first report
    // still carries 1 and is discarded.
    const int generation = ++generation_;
    auto report = [this, alive = std::move(alive), generation, outcome, done = std::move(done),
                   dropped = std::move(dropped)] {
        // The owner's token guards `this`: a PendingLoad lives inside the object that owns the token.
        if (alive.expired()) {
            if (dropped) dropped(outcome);
            return;
        }
        if (generation != generation_) return;  // cancelled
        // Cleared before done runs, so done may start the next load.
        inFlight_ = false;
        done(outcome);
    };
    engine::RealTimer::after(outcome.latencySeconds, std::move(report));
    return true;
}

void PendingLoad::cancel() {
    ++generation_;
    inFlight_ = false;
}

std::function<void(const LoadOutcome&)> PendingLoad::recordDrop(Network network, std::string loadedName,
                                                                std::string failedName, int object) {
    return [=](const LoadOutcome& outcome) {
        AdRecord::add(network, AdEventKind::Dropped, outcome.fill ? loadedName : failedName, object,
                      outcome.fill ? std::vector<std::string>{} : std::vector<std::string>{outcome.error});
    };
}

}  // namespace platform::sandbox
