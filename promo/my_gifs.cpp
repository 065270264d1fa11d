/*
 * Keeps the list and falls back on the file cache for a product that is not in it. Get goes
 * through find, then isCached, then readFiles, and adds what it restored, so the next lookup is
 * answered from memory.
 */
#include "promo/my_gifs.h"

#include "engine/log.h"

std::shared_ptr<MyGifManager> MyGifs::AddGif(std::string name, int id, std::vector<engine::GifFrame> frames, int count,
                                             int width, int height) {
    auto gif = std::make_shared<MyGifManager>(std::move(name), id, std::move(frames), count, width, height);
    // A failed write is logged and the GIF still joins the list.
    if (const auto written = gif->writeFiles(); !written)
        engine::Log::write("Gif cache not written: " + written.error());
    allGifs.push_back(gif);
    return gif;
}

std::shared_ptr<MyGifManager> MyGifs::find(std::string_view product) const {
    for (const auto& gif : allGifs) {
        if (gif->Name == product) return gif;
    }
    return nullptr;
}

bool MyGifs::Exists(std::string_view product) const { return find(product) || MyGifManager::isCached(product); }

std::shared_ptr<MyGifManager> MyGifs::Get(std::string_view product) {
    if (auto gif = find(product)) {
        engine::Log::write("called");
        return gif;
    }
    if (!MyGifManager::isCached(product)) return nullptr;
    auto restored = MyGifManager::readFiles(product, {});
    if (!restored) {
        engine::Log::write("Gif cache refused (" + restored.error() + "): " + std::string(product));
        // With the refused files gone, the next Get does not try to read them again.
        MyGifManager::removeFiles(product);
        return nullptr;
    }
    add(*restored);
    return *restored;
}
