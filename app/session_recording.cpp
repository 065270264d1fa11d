/*
 * Writes a window session out as script lines and plays its frame times back to a headless run.
 * The recorder stamps commands and results as they come, and adds a frame's own line only once
 * that frame has ended. On replay, advance() sets the time that pollInput() then reads through the
 * runtime.
 */
#include "app/session_recording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/background.h"

namespace app {

engine::Result<std::unique_ptr<SessionRecorder>> SessionRecorder::open(const std::filesystem::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return engine::fail(file.string() + ": cannot write: " + std::strerror(errno));
    std::fputs(
        "# A session recorded in the window. Replay it with the same options (--offline, --settings,\n"
        "# --seed) and a copy of the data folder as it was: stunt --headless --script THIS_FILE\n",
        out);
    return std::unique_ptr<SessionRecorder>(new SessionRecorder(out, file));
}

SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

void SessionRecorder::record(ScriptCommand command) {
    const double now = engine::Runtime::current()->clock().now();
    // After a frame that started at 2.5, a command gets the next double above 2.5, so input polled
    // at 2.5 does not yet find it due.
    command.at = betweenFrames_ ? std::nextafter(now, std::numeric_limits<double>::infinity()) : now;
    write(command);
}

void SessionRecorder::recordResult(std::uint64_t job) {
    ScriptCommand result;
    result.kind = ScriptCommand::Kind::Result;
    result.argument = int(job);
    record(result);
}

void SessionRecorder::frameEnded(double frameStart) {
    ScriptCommand frame;
    frame.kind = ScriptCommand::Kind::Frame;
    frame.at = frameStart;
    write(frame);
    lastFrame_ = frameStart;
    betweenFrames_ = true;
}

engine::Status SessionRecorder::finish() {
    ScriptCommand quit;
    quit.kind = ScriptCommand::Kind::Quit;
    quit.at = lastFrame_;
    write(quit);
    // The error flag must be read before fclose, which ends the stream but can itself fail while
    // flushing. Clearing file_ keeps the destructor from closing it again.
    const bool written = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) return engine::fail(name_.string() + ": the recording could not be written whole");
    return engine::done();
}

void SessionRecorder::write(const ScriptCommand& command) {
    const std::string line = scriptLine(command) + "\n";
    // A failed write sets the stream's error flag, which finish() checks.
    std::fwrite(line.data(), 1, line.size(), file_);
}

void ReplayClock::advance() {
    now_ = nextFrame_ < times_.frames.size() ? times_.frames[nextFrame_++] : now_ + 1.0 / 60.0;
    // A result stamped just above 2.5 misses the frame at 2.5 and goes to the next.
    for (; nextResult_ < times_.results.size() && times_.results[nextResult_].first <= now_; ++nextResult_)
        engine::Background::handOver(times_.results[nextResult_].second, wait_);
}

void ReplayBackend::pollInput() { onInput_(engine::Runtime::current()->clock().now()); }

}  // namespace app
