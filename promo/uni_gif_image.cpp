/*
 * Puts a GIF's frames into a raw image and swaps them from a routine. DisplayMyGif remembers the
 * GIF for OnClick and passes its frames to display, which fits the rectangle and restarts
 * playback. awake has to run first, since it looks up the raw image and records the box that
 * fitAspect works in.
 */
#include "promo/uni_gif_image.h"

#include <cmath>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "platform/device.h"

void UniGifImage::awake() {
    if (!rawImage) rawImage = object().getComponent<engine::RawImage>();
    // Taken before fitAspect overwrites rect->size; measured later, the box could shrink with each
    // GIF shown.
    if (const auto* rect = object().getComponent<engine::RectTransform>()) box_ = rect->size;
}

void UniGifImage::onDisable() { stopAllRoutines(); }

void UniGifImage::DisplayMyGif(std::shared_ptr<MyGifManager> gif) {
    MyGif = gif;
    if (!gif) {
        display({}, 0, 0, 0);
        return;
    }
    display(gif->MyGif, gif->LoopCount, gif->Width, gif->Height);
}

void UniGifImage::display(std::vector<engine::GifFrame> frames, int count, int gifWidth, int gifHeight) {
    if (frames.empty()) {
        engine::Log::write("Gif texture get error.");
        return;
    }
    gifTextureList = std::move(frames);
    loopCount = count;
    width = gifWidth;
    height = gifHeight;
    fitAspect();
    transform().setLocalRotation(engine::Quat(1.0, 0.0, 0.0, 0.0));
    play();
}

void UniGifImage::fitAspect() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect || width <= 0 || height <= 0 || box_.x <= 0 || box_.y <= 0) return;
    // The smaller ratio keeps both sides inside: a 100 x 50 GIF in a 200 x 200 box scales by
    // min(2, 4) = 2 to 200 x 100.
    const double scale = std::min(box_.x / width, box_.y / height);
    rect->size = {width * scale, height * scale};
}

void UniGifImage::play() {
    // Without this, the old and the new routine would both write the texture.
    if (playing_ != 0) stopRoutine(playing_);
    playing_ = 0;
    if (!rawImage || gifTextureList.empty()) {
        engine::Log::write("Raw Image or GIF Texture is nothing.");
        return;
    }
    rawImage->texture = gifTextureList.front().texture;
    playing_ = startRoutine(playFrames());
}

engine::Routine UniGifImage::playFrames() {
    for (;;) {
        co_await engine::EndOfFrame{};
        if (!rawImage || gifTextureList.empty()) co_return;
        // At 2.5 s, floor(27.5) = 27, which is index 7 in a 10-frame GIF.
        const auto frame =
            std::size_t(std::floor(engine::Time::realtimeSinceStartup() * kFramesPerSecond)) % gifTextureList.size();
        rawImage->texture = gifTextureList[frame].texture;
    }
}

void UniGifImage::OnClick() {
    if (!MyGif) {
        engine::Log::write("No Gif to Click");
        return;
    }
    platform::Device::openUrl("market://details?id=" + MyGif->Name);
}
