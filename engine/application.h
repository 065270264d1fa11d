// Application: quit, target frame rate, the global listener volume, the platform kind, and the
// "covered" state a phone enters while another screen (a full-screen ad) is in front of the game.
//
// While covered, the frame loop runs no game frames: no input, physics, updates, routines, scheduled
// calls or GUI. Real time still passes, main-thread posts and real timers still run (they are how
// the covering screen is driven and closed), and the listener is silent. Covering and uncovering
// call every behaviour's application-pause hook with true and false.
#pragma once

namespace engine {

enum class PlatformKind { Android, Desktop };

class Application {
public:
    static void quit();
    static bool quitRequested();

    // Frames per second the windowed runner aims for; <= 0 means as fast as possible.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // Global listener volume, 0..1. Reads 0 while covered; the set value comes back after.
    static float listenerVolume();
    static void setListenerVolume(float volume);

    static PlatformKind platform();
    static void setPlatform(PlatformKind kind);

    // Keeps the screen from dimming and sleeping while set (the windowed runner honours it).
    static bool screenNeverSleeps();
    static void setScreenNeverSleeps(bool on);

    static bool isCovered();
    // Nested covers are counted: the game resumes when the last cover is removed.
    static void cover();
    static void uncover();
};

}  // namespace engine
