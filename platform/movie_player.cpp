/*
 * Plays a movie as a timed state: play covers the game and starts an end timer, and optionally a
 * scripted touch timer. Both timers and a real touch lead to finish, which uncovers the game. All
 * of it shares one static MovieState.
 */
#include "platform/movie_player.h"

#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/process_state.h"
#include "engine/time.h"

namespace platform {

namespace {

struct MovieState {
    MovieSettings settings;
    std::optional<MovieView> current;
    int finished = 0;
    // Each play gets its own number, so the timers of an earlier play (or launch) do nothing.
    int play = 0;
    std::optional<engine::RealTimer::Id> endTimer;
    std::optional<engine::RealTimer::Id> touchTimer;
};

MovieState& state() {
    static MovieState s;
    return s;
}

const bool registered = engine::ProcessState::add([] {
    // The play number survives the reset and moves on. If it was 4 it becomes 5, so a callback
    // holding 4 no longer matches.
    int play = state().play + 1;
    state() = MovieState{};
    state().play = play;
});

void finish() {
    MovieState& s = state();
    // Returning when nothing plays keeps each uncover paired with the one cover made by play, and
    // counts a movie once.
    if (!s.current) return;
    if (s.endTimer) engine::RealTimer::cancel(*s.endTimer);
    if (s.touchTimer) engine::RealTimer::cancel(*s.touchTimer);
    s.endTimer.reset();
    s.touchTimer.reset();
    s.current.reset();
    ++s.finished;
    ++s.play;
    engine::Application::uncover();
}

}  // namespace

void MoviePlayer::configure(const MovieSettings& settings) { state().settings = settings; }

engine::Status MoviePlayer::play(std::string_view asset, bool cancelOnTouch) {
    MovieState& s = state();
    if (s.current) return engine::fail("a movie is playing already");
    if (!engine::Files::exists(engine::Folder::Assets, asset)) {
        engine::Log::write("MoviePlayer: no movie asset " + std::string(asset));
        return engine::fail("no movie asset " + std::string(asset));
    }
    s.current = MovieView{std::string(asset), cancelOnTouch, engine::Time::realtimeSinceStartup()};
    engine::Application::cover();
    int play = ++s.play;
    s.endTimer = engine::RealTimer::after(s.settings.durationSeconds, [play] {
        if (state().play != play) return;
        // This timer has already fired, so its id is dropped before finish would cancel it.
        state().endTimer.reset();
        finish();
    });
    // Zero still schedules a touch. It goes through touch, so a movie that is not cancellable
    // plays on.
    if (s.settings.touchAfterSeconds >= 0) {
        s.touchTimer = engine::RealTimer::after(s.settings.touchAfterSeconds, [play] {
            if (state().play != play) return;
            state().touchTimer.reset();
            touch();
        });
    }
    return engine::done();
}

void MoviePlayer::touch() {
    if (state().current && state().current->cancelOnTouch) finish();
}

bool MoviePlayer::isPlaying() { return state().current.has_value(); }

const std::optional<MovieView>& MoviePlayer::current() { return state().current; }

int MoviePlayer::finishedCount() { return state().finished; }

}  // namespace platform
