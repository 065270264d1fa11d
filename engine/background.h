// Work off the main thread: decoding, transfers, anything that would stall a frame.
//
//     engine::Background::submit([job] { job->decode(); },     // on a worker thread
//                                [job] { job->finish(); });    // then on the main thread
//
// The second function runs on the main thread at the start of a later frame. While work is in
// flight a headless runtime holds its virtual clock (for at most a real-time cap per frame), so a
// job started in one frame finishes before the next frame starts and headless traces repeat
// exactly. Routines await results by co_await-ing any object with `bool isDone() const`.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Background {
public:
    // Jobs are numbered 1, 2, ... in the order they are submitted, in each process.
    static void submit(std::function<void()> work, std::function<void()> onMainThread);
    // Jobs submitted whose main-thread part has not yet been handed over.
    static int inFlight();
    // Blocks the calling (main) thread until nothing is in flight or `seconds` of real time pass;
    // returns true when nothing is in flight.
    static bool waitIdle(double seconds);

    // For recordings: told the number of each job whose main-thread part runs, as it runs.
    static void setHandOverListener(std::function<void(std::uint64_t job)> listener);
    // For replays: finished jobs are kept instead of handed over, until handOver() names them.
    static void keepFinished(bool keep);
    // Hands a kept job's main-thread part to the next MainThread::runPending, waiting up to
    // `seconds` for the job to finish; false when it did not (or no such job was submitted).
    static bool handOver(std::uint64_t job, double seconds);
};

}  // namespace engine
