// UniGifImage: a GIF element of a screen; plays a GIF house ad in a raw image and opens the
// advertised app's store page when tapped.
//
// Every GIF plays at 11 frames per second of real time, whatever delays its frames carry, and the
// frame shown is taken from the real time since start-up, so elements showing the same GIF show
// the same frame and keep playing while the game is paused. The element's rectangle is fitted to
// the GIF's aspect ratio inside the size it had when it was made.
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/gif.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "promo/my_gif_manager.h"

class UniGifImage : public engine::Behaviour {
public:
    // Frames per second of real time every GIF plays at.
    static constexpr double kFramesPerSecond = 11.0;

    engine::Ref<engine::RawImage> rawImage;  // drawn into; the one on this object when unset
    std::vector<engine::GifFrame> gifTextureList;
    int loopCount = 0;
    int width = 0;
    int height = 0;
    std::shared_ptr<MyGifManager> MyGif;  // on display, or null

    void awake() override;
    void onDisable() override;

    // Shows `gif` (null shows nothing and logs).
    void DisplayMyGif(std::shared_ptr<MyGifManager> gif);
    // The tap: the store page of the GIF on display.
    void OnClick();

private:
    void display(std::vector<engine::GifFrame> frames, int count, int gifWidth, int gifHeight);
    void play();
    engine::Routine playFrames();
    void fitAspect();

    engine::Vec2 box_{0.0, 0.0};  // the rectangle's size when made: what the GIF is fitted in
    engine::RoutineId playing_ = 0;
};
