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
    std::erase_if(pending().timers, [id](const Timer& t) { return t.id == id; });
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
    const double now = Time::realtimeSinceStartup();
    std::vector<Timer> due;
    auto split = std::stable_partition(p.timers.begin(), p.timers.end(), [now](const Timer& t) { return t.due > now; });
    std::move(split, p.timers.end(), std::back_inserter(due));
    p.timers.erase(split, p.timers.end());
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (auto& timer : due) timer.fn();
}

}  // namespace engine
