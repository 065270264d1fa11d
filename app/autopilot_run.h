// AutopilotRun: "stunt --autopilot LEVEL", the short way to watch the autopilot drive a level.
//
// It plays as a player would, through the buttons: it gives consent on a first launch; on the
// main menu it goes on from the panels over it with their back buttons, opens every level if LEVEL
// is not open yet ("UnloackLevels"), opens the level pages
// and the page of LEVEL, picks it, waits out the loading panel, brings model 0 into the garage and drives it, passes
// the one-time tip, and switches the autopilot on. Each step is tried once a frame until it takes.
//
//     app::AutopilotRun run(7);
//     while (running) { runtime.step(); run.step(); }
#pragma once

#include <functional>
#include <vector>

namespace app {

class AutopilotRun {
public:
    explicit AutopilotRun(int level);

    // Tries the current step; call once after every frame.
    void step();
    bool driving() const { return next_ == steps_.size(); }

private:
    std::vector<std::function<bool()>> steps_;  // true: done, go on to the next
    std::size_t next_ = 0;
};

}  // namespace app
