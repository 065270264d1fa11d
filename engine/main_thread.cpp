#include "engine/main_thread.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/process_state.h"
#include "engine/time.h"

namespace engine {

namespace {
struct Timer {
    RealTimer::Id id;
    double due;
    std::function<void()> fn;
};

struct Pending {
    std::mutex mutex;  // guards posts only: timers are main-thread state
    std::vector<std::function<void()>> posts;
    std::vector<Timer> timers;
    std::vector<Timer> firing;  // the due timers runPending is calling; a cancel empties its function
    RealTimer::Id nextId = 1;
};

Pending& pending() {
    static Pending p;
    return p;
}

const bool registered = ProcessState::add([] {
    auto& p = pending();
    std::lock_guard lock(p.mutex);
    p.posts.clear();
    p.timers.clear();
    p.firing.clear();
    p.nextId = 1;
});
}  // namespace

void MainThread::post(std::function<void()> fn) {
    auto& p = pending();
    std::lock_guard lock(p.mutex);
    p.posts.push_back(std::move(fn));
}

RealTimer::Id RealTimer::after(double seconds, std::function<void()> fn) {
    auto& p = pending();
    const Id id = p.nextId++;
    p.timers.push_back(Timer{id, Time::realtimeSinceStartup() + std::max(0.0, seconds), std::move(fn)});
    return id;
}

void RealTimer::cancel(Id id) {
    auto& p = pending();
    std::erase_if(p.timers, [id](const Timer& t) { return t.id == id; });
    for (auto& timer : p.firing)
        if (timer.id == id) timer.fn = nullptr;
}

void MainThread::runPending() {
    auto& p = pending();
    std::vector<std::function<void()>> posts;
    {
        std::lock_guard lock(p.mutex);
        posts.swap(p.posts);
    }
    for (auto& fn : posts) fn();

    // Due timers in order of due time, then of setting; timers set meanwhile wait for a later frame.
    // A timer may cancel one that is due in the same frame, which then does not run.
    const double now = Time::realtimeSinceStartup();
    std::vector<Timer> due;
    auto split = std::stable_partition(p.timers.begin(), p.timers.end(), [now](const Timer& t) { return t.due > now; });
    std::move(split, p.timers.end(), std::back_inserter(due));
    p.timers.erase(split, p.timers.end());
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    p.firing = std::move(due);
    for (std::size_t i = 0; i < p.firing.size(); ++i) {
        // Moved out: the call may cancel its own id.
        auto fn = std::move(p.firing[i].fn);
        if (fn) fn();
    }
    p.firing.clear();
}

}  // namespace engine
