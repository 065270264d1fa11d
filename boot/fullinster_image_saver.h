// FuLLInster_ImageSaver: caches the pictures of the full-screen house ad in the data folder.
//
// One saver lives for the whole process on an object that survives scene changes; the boot
// switches that object on once the configuration has been parsed, and the saver then walks
// MarquonAds::arlistfullinster once, one download after the other, until the list is done or a
// download fails (the rest waits for the next run). Each picture is stored as
// "<product>%fullinster.png" with the downloaded bytes unchanged, whatever their format. It is
// mediation's full-screen house source: the house ad may open once entry 0 is cached.
//
// Downloads are outside input: a product name that could leave the data folder skips its entry,
// and a download that does not decode as a picture (within the engine's size limits) is refused:
// never written, and the chain goes on with the next entry (a refused entry 0 leaves the house ad
// closed, as a missing one does).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "mediation/house_ad_sources.h"

class FuLLInster_ImageSaver : public engine::Behaviour, public mediation::FullScreenHouseAd {
public:
    // The live saver; null before one is created and after it is destroyed.
    static FuLLInster_ImageSaver* instance;

    std::string fullinster_key = "%fullinster";  // suffix of the cache file names
    std::string url;                             // picture being cached
    std::string tempaddpackage;                  // its product name
    int iterateicon = 0;                         // next list entry to cache
    bool is_firstAvailable = false;              // entry 0 is in the cache
    bool is_iterationdone = false;               // every entry has been examined

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Caches the next picture of the list, then the ones after it.
    void load_fullinsterimage();

    // The cache file of a picture URL ("<product>%fullinster.png"); none when its product name is
    // unsafe (logged).
    static std::optional<std::string> cacheFile(std::string_view pictureUrl);

    // mediation::FullScreenHouseAd
    bool isFirstAvailable() const override { return is_firstAvailable; }

private:
    engine::Routine cachePicture(std::string pictureUrl, std::string file);
};
