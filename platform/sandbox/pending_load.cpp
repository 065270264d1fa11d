#include "platform/sandbox/pending_load.h"

#include "engine/main_thread.h"

namespace platform::sandbox {

bool PendingLoad::start(Network network, const std::string& adUnit, std::weak_ptr<void> alive,
                        std::function<void(const LoadOutcome&)> done,
                        std::function<void(const LoadOutcome&)> dropped) {
    if (inFlight_) return false;
    inFlight_ = true;
    const LoadOutcome outcome = Sandbox::decideLoad(network, adUnit);
    const int generation = ++flight_->generation;
    engine::RealTimer::after(outcome.latencySeconds, [this, alive = std::move(alive), flight = std::weak_ptr<Flight>(flight_),
                                                      generation, outcome, done = std::move(done),
                                                      dropped = std::move(dropped)] {
        // The owner's token guards `this`: a PendingLoad lives inside the object that owns the token.
        if (alive.expired()) {
            if (dropped) dropped(outcome);
            return;
        }
        auto f = flight.lock();
        if (!f || f->generation != generation) return;
        inFlight_ = false;
        done(outcome);
    });
    return true;
}

void PendingLoad::cancel() {
    ++flight_->generation;
    inFlight_ = false;
}

}  // namespace platform::sandbox
