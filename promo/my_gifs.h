// MyGifs: the in-memory list of GIF house ads, in the order they were added.
//
// Lookups by product name look in memory first and then in the file cache; Get restores a cached
// GIF from its files at once (on the calling thread) and keeps it. Only ever grows during a run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "promo/my_gif_manager.h"

class MyGifs {
public:
    std::vector<std::shared_ptr<MyGifManager>> allGifs;
    std::string Key = "_gif_";
    std::string TextureExtention = ".png";

    // Makes a GIF (writing its file form where it is missing) and appends it.
    std::shared_ptr<MyGifManager> AddGif(std::string name, int id, std::vector<engine::GifFrame> frames, int count,
                                         int width, int height);
    // Appends a GIF already made (restored or written on a worker).
    void add(std::shared_ptr<MyGifManager> gif) { allGifs.push_back(std::move(gif)); }

    // In memory or in the file cache.
    bool Exists(std::string_view product) const;
    // The GIF of the product from memory, else restored from the file cache; null when neither
    // has it (or the cache is refused).
    std::shared_ptr<MyGifManager> Get(std::string_view product);
    // In memory only.
    std::shared_ptr<MyGifManager> find(std::string_view product) const;
};
