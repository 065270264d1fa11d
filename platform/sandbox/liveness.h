// Liveness: the token a sandbox SDK object carries so that nothing it scheduled reaches it after
// it has gone.
//
// Every delayed step a stand-in schedules (a load result, a callback) captures watch() and runs
// only while the token lives. end() (on dispose or destroy, and in the destructor) cuts every
// pending step at once, so a callback never reaches an object that was disposed of.
//
//     engine::RealTimer::after(latency, [this, alive = liveness_.watch()] {
//         if (alive.expired()) return;   // disposed of meanwhile
//         finishLoad();
//     });
#pragma once

#include <memory>

namespace platform::sandbox {

class Liveness {
public:
    Liveness() : token_(std::make_shared<char>()) {}
    // A copy or move of the owner is a different object: it gets a token of its own.
    Liveness(const Liveness&) : Liveness() {}
    Liveness& operator=(const Liveness&) { return *this; }

    std::weak_ptr<void> watch() const { return token_; }
    bool alive() const { return token_ != nullptr; }
    void end() { token_.reset(); }
    // Ends the old token and starts a new one: what was scheduled before no longer runs.
    void renew() { token_ = std::make_shared<char>(); }

private:
    std::shared_ptr<char> token_;
};

}  // namespace platform::sandbox
