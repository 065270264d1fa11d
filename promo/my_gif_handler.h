// MyGifHandler: loads the GIF house ads of MarquonAds::arlistgif and keeps them for the run.
//
// One handler lives on an object that survives scene changes; the boot switches it on once the
// configuration has been read, and it then walks the list once (LoadNSaveAll): a GIF already in
// memory is skipped, one in the file cache is restored, any other is downloaded. At most one
// restore and one download run at a time, side by side. Decoding, PNG encoding, file writes and
// restores run on worker threads; the main thread only hands the finished GIF to the list.
// GIF elements that asked while nothing was ready are served as the loader moves on. It is
// mediation's GIF house source: the GIF screen may open once a GIF is in memory.
//
// Outside input is refused, not trusted: product names that could leave the data folder skip
// their URL, decoding keeps to `limits` (an icon's canvas is at most 1024 x 1024), every GIF kept
// together keeps to `keptBytesBudget` (a GIF past what is left is neither kept nor written to the
// cache), and a file cache that is not whole and consistent is deleted and the GIF downloaded again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/gif.h"
#include "engine/picture.h"
#include "engine/ref.h"
#include "mediation/house_ad_sources.h"
#include "promo/my_gifs.h"
#include "promo/uni_gif_image.h"

class MyGifHandler : public engine::Behaviour, public mediation::GifHouseAds {
public:
    // The live handler; null when there is none.
    static MyGifHandler* instance;

    MyGifs Gifs;
    bool IsLoadingAnyFromPersistance = false;  // a restore is running
    bool IsLoadingAnyFromOuterSpace = false;   // a download is running
    // The last element that asked for a GIF while none was ready.
    engine::Ref<UniGifImage> LastGifCalledForDisplay;

    // Frames, sizes and decoded bytes of one GIF (download or cache). A house-ad icon is shown a
    // few hundred pixels wide; a canvas past 1024 x 1024 is no icon.
    engine::GifLimits limits = iconLimits();
    // Decoded bytes (4 per canvas pixel of every frame) of all the GIFs kept together; each file
    // is also held to limits.maxDecodedBytes. Ten full-size icons of a few frames fit.
    std::size_t keptBytesBudget = std::size_t(64) << 20;
    std::size_t keptBytes = 0;  // of keptBytesBudget, by the GIFs in Gifs
    engine::PngSettings png;    // how cached frames are encoded

    static engine::GifLimits iconLimits();
    // Bytes the frames of a GIF keep in memory.
    static std::size_t keptBytesOf(const MyGifManager& gif);

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Loads every GIF of the list (run once with MarquonAds::arlistgif when the handler starts).
    engine::Routine LoadNSaveAll(std::vector<std::string> urls);

    // A uniformly chosen GIF in memory; null when there is none.
    std::shared_ptr<MyGifManager> GetRandomGif();
    // The same; with none it remembers `element`, which is served once a GIF is ready.
    std::shared_ptr<MyGifManager> GetRandomGif(UniGifImage* element);

    bool IsEmpty() const { return Gifs.allGifs.empty(); }
    bool ExistInArray(std::string_view product) const { return Gifs.find(product) != nullptr; }
    bool ExistInPersistantData(std::string_view product) const { return MyGifManager::isCached(product); }
    bool Exist(std::string_view product) const { return Gifs.Exists(product); }
    std::shared_ptr<MyGifManager> GetFromArray(std::string_view product) const { return Gifs.find(product); }

    // mediation::GifHouseAds
    bool hasDecodedGif() const override { return !IsEmpty(); }

private:
    engine::Routine download(std::string url);
    engine::Routine restore(std::string product, std::string url);
    // Shows a random GIF in the waiting element, if it is on screen and a GIF is ready.
    void serveWaitingElement();
    // Keeps a decoded GIF when the budget has room for it; false (and a log line) when not.
    bool keep(const std::shared_ptr<MyGifManager>& gif);

    int redownloads_ = 0;  // refused caches waiting for the download mark
};
