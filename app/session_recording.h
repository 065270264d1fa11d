// Recording a session in the window and replaying it headless ("stunt --record FILE", then
// "stunt --headless --script FILE").
//
// The recording is a play script (app/script.h): every command of the player (keys, clicks, buttons
// held, the full-screen ad closed or clicked) and of a script played alongside, at the start time
// of the frame whose input took it, and one "frame" line per frame with the window clock's time.
// Times are written with 17 digits, so they read back as the very numbers the window's clock gave.
// The window's frames also note the worker results (downloads, decoded pictures) each one received.
// Replayed headless, the ReplayClock gives the frames those start times and results, and the
// ReplayBackend runs the commands where the window read its input, so the game sees the same input
// and the same results at the same times.
//
//     auto recorder = app::SessionRecorder::open("session.txt");
//     while (running) { recorder->frameBegins(); runtime.step(); recorder->frameEnded(clock.now()); }
//     recorder->finish();
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/script.h"
#include "engine/result.h"
#include "engine/runtime.h"

namespace app {

class SessionRecorder {
public:
    // Creates (or replaces) the file; fails with the reason.
    static engine::Result<std::unique_ptr<SessionRecorder>> open(const std::filesystem::path& file);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // A command the game takes now. Taken while a frame reads its input, it belongs to that frame;
    // taken between frames (a script's), to the next one: it is stamped just after this frame's start.
    void record(ScriptCommand command);
    // A worker result handed to the game now (engine::Background's hand-over listener).
    void recordResult(std::uint64_t job);
    void frameBegins() { betweenFrames_ = false; }
    void frameEnded(double frameStart);
    // Ends the recording with a quit in the last frame, where the session ended; fails when the
    // file could not be written.
    engine::Status finish();

private:
    SessionRecorder(std::FILE* file, std::filesystem::path name) : file_(file), name_(std::move(name)) {}
    void write(const ScriptCommand& command);

    std::FILE* file_;
    std::filesystem::path name_;
    bool betweenFrames_ = true;
    double lastFrame_ = 0.0;
};

// The window's frames again: each starts at its recorded time and, as it starts, receives the
// worker results the window's frame received (engine::Background keeps finished jobs until then,
// waiting up to `wait` seconds for one). Once the frames run out, steps of 1/60 s.
class ReplayClock : public engine::Clock {
public:
    ReplayClock(RecordedTimes times, double wait) : times_(std::move(times)), wait_(wait) {}
    double now() const override { return now_; }
    void advance() override;
    bool isVirtual() const override { return true; }

private:
    RecordedTimes times_;
    double wait_;
    std::size_t nextFrame_ = 0;
    std::size_t nextResult_ = 0;
    double now_ = 0.0;
};

// Headless input from a recording: `onInput` (which runs the recording's due commands) is called
// with the frame's start time as each frame reads its input.
class ReplayBackend : public engine::Backend {
public:
    explicit ReplayBackend(std::function<void(double now)> onInput) : onInput_(std::move(onInput)) {}
    void pollInput() override;

private:
    std::function<void(double)> onInput_;
};

}  // namespace app
