// MoviePlayer: full-screen playback of a movie asset on black, as the phone's own player does it.
//
// While a movie plays it covers the game (engine::Application::cover: pause hooks, no game frames,
// silence) and uncovers it when the movie ends or a touch cancels it. There is no decoder: the
// movie lasts the scripted duration of MovieSettings, headless and windowed alike; the windowed
// backend draws current() as a black screen and forwards the player's touch to touch().
//
//     platform::MoviePlayer::play("loading.mp4");   // cancellable by a touch
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace platform {

struct MovieSettings {
    double durationSeconds = 3.0;   // real seconds every movie plays, >= 0
    double touchAfterSeconds = -1;  // headless: a scripted touch after these real seconds; < 0 = none
};

// The movie on screen, for the windowed backend.
struct MovieView {
    std::string asset;
    bool cancelOnTouch = true;
    double startedAt = 0;  // engine::Time::realtimeSinceStartup() at the start, seconds
};

class MoviePlayer {
public:
    static void configure(const MovieSettings& settings);

    // Starts playing an asset-folder movie; fails (and plays nothing) when the asset is missing or
    // another movie is playing.
    static engine::Status play(std::string_view asset, bool cancelOnTouch = true);
    // A touch on the movie; ends it when it is cancellable.
    static void touch();

    static bool isPlaying();
    static const std::optional<MovieView>& current();
    // Movies that ended since launch, by touch or by running out.
    static int finishedCount();
};

}  // namespace platform
