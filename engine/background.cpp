/*
 * Runs submitted jobs on two worker threads and passes each job's second function on to the main
 * thread. Jobs start in the order submitted but may finish in another. A finished job is posted to
 * MainThread, with the listener told first if one is set, or kept by number until handOver asks
 * for it. One mutex guards the queue, the counters and the kept jobs; wake_ signals new work and
 * idle_ signals finished work.
 */
#include "engine/background.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/main_thread.h"

namespace engine {

namespace {
// A small pool: the work is decoding and waiting on transfers, not number crunching.
class Pool {
public:
    static constexpr int kWorkers = 2;

    Pool() {
        for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { work(); });
    }
    ~Pool() {
        {
            // Set under the lock, so a worker about to wait cannot miss the change and sleep
            // through the join.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& worker : workers_) worker.join();
    }

    void submit(std::function<void()> work, std::function<void()> onMainThread) {
        {
            std::lock_guard lock(mutex_);
            ++inFlight_;
            jobs_.push_back({++submitted_, std::move(work), std::move(onMainThread)});
        }
        wake_.notify_one();
    }

    void setHandOverListener(std::function<void(std::uint64_t)> listener) {
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }

    // Switching this off does not release jobs already kept; they still need handOver.
    void keepFinished(bool keep) {
        std::lock_guard lock(mutex_);
        keep_ = keep;
    }

    bool handOver(std::uint64_t job, double seconds) {
        std::unique_lock lock(mutex_);
        // Numbers start at 1, so 0 and numbers not yet given out fail at once instead of waiting.
        if (job == 0 || job > submitted_) return false;
        const bool finished =
            idle_.wait_for(lock, std::chrono::duration<double>(seconds), [this, job] { return kept_.count(job) > 0; });
        if (!finished) return false;
        MainThread::post(std::move(kept_[job]));
        // A job can be handed over once; asking again waits out the time and returns false.
        kept_.erase(job);
        return true;
    }

    int inFlight() {
        std::lock_guard lock(mutex_);
        return inFlight_;
    }

    bool waitIdle(double seconds) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return inFlight_ == 0; });
    }

private:
    struct Job {
        std::uint64_t number = 0;
        std::function<void()> work;
        std::function<void()> onMainThread;
    };

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Reached with an empty queue only when stopping, so jobs still queued at shutdown
                // are run first.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so submitting and the other worker go on. An exception that
            // escapes here ends the process.
            job.work();
            {
                std::lock_guard lock(mutex_);
                if (keep_) {
                    kept_[job.number] = std::move(job.onMainThread);
                } else if (listener_) {
                    // The closure carries its own copy of the listener, so replacing it later does
                    // not affect jobs already posted.
                    MainThread::post([listener = listener_, number = job.number, fn = std::move(job.onMainThread)] {
                        listener(number);
                        fn();
                    });
                } else {
                    MainThread::post(std::move(job.onMainThread));
                }
                // Counted down under the same lock after posting or keeping, so zero in flight
                // means each second function is already in place.
                --inFlight_;
            }
            // waitIdle and handOver wait here for different conditions, so waking a single thread
            // could pick the wrong one.
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    int inFlight_ = 0;
    std::uint64_t submitted_ = 0;
    std::function<void(std::uint64_t)> listener_;
    bool keep_ = false;
    std::map<std::uint64_t, std::function<void()>> kept_;  // finished, waiting for handOver()
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

Pool& pool() {
    static Pool instance;
    return instance;
}
}  // namespace

void Background::submit(std::function<void()> work, std::function<void()> onMainThread) {
    pool().submit(std::move(work), std::move(onMainThread));
}

int Background::inFlight() { return pool().inFlight(); }
bool Background::waitIdle(double seconds) { return pool().waitIdle(seconds); }
void Background::setHandOverListener(std::function<void(std::uint64_t)> listener) {
    pool().setHandOverListener(std::move(listener));
}
void Background::keepFinished(bool keep) { pool().keepFinished(keep); }
bool Background::handOver(std::uint64_t job, double seconds) { return pool().handOver(job, seconds); }

}  // namespace engine
