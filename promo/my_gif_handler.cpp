/*
 * Loads the listed GIF house ads into memory within a byte budget and hands out random ones. One
 * routine walks the list and starts a cache restore or a download for each new entry, with a busy
 * flag for each kind of work. Decoding and cache files are handled on worker threads, while the
 * list of GIFs and the byte count change only in keep, called from the routines. An element that
 * asked before any GIF was ready is remembered and served as the walk goes on.
 */
#include "promo/my_gif_handler.h"

#include <atomic>
#include <optional>

#include "engine/background.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/web_request.h"
#include "promo/cache_name.h"
#include "sdk/marquon_ads.h"

MyGifHandler* MyGifHandler::instance = nullptr;

namespace {
// The variable exists only so that add runs during static initialisation.
const bool registered = engine::ProcessState::add([] { MyGifHandler::instance = nullptr; });

// Work on a worker thread that ends in a GIF or an error; awaitable by routines.
struct GifJob {
    // May be read only once isDone is true: the release store after the work pairs with the
    // acquire load there, so a reader that sees the flag also sees the finished result.
    std::optional<engine::Result<std::shared_ptr<MyGifManager>>> result;
    std::atomic<bool> done{false};
    bool isDone() const { return done.load(std::memory_order_acquire); }
};

std::shared_ptr<GifJob> runOnWorker(std::function<engine::Result<std::shared_ptr<MyGifManager>>()> work) {
    // Both closures share ownership of the job, so it stays valid even if the routine waiting for
    // it is gone.
    auto job = std::make_shared<GifJob>();
    engine::Background::submit([job, work = std::move(work)] { job->result.emplace(work()); },
                               [job] { job->done.store(true, std::memory_order_release); });
    return job;
}

std::string productOf(std::string_view url) { return MarquonAds::GetProductName(url).value_or(""); }
}  // namespace

engine::GifLimits MyGifHandler::iconLimits() {
    engine::GifLimits icon;
    icon.maxWidth = 1024;
    icon.maxHeight = 1024;
    icon.maxPixels = std::size_t(1024) * 1024;
    // At four bytes a pixel a 1024 x 1024 frame takes 4 MiB, so these 32 MiB hold eight of them.
    icon.maxDecodedBytes = std::size_t(32) << 20;
    return icon;
}

std::size_t MyGifHandler::keptBytesOf(const MyGifManager& gif) {
    // Ten frames of 200 x 100 count as 800,000 bytes. Widening before multiplying keeps large GIFs
    // from overflowing int.
    return gif.MyGif.size() * std::size_t(gif.Width) * std::size_t(gif.Height) * 4;
}

bool MyGifHandler::keep(const std::shared_ptr<MyGifManager>& gif) {
    const std::size_t bytes = keptBytesOf(*gif);
    // Comparing with what is left avoids an overflowing sum. It relies on keptBytes not exceeding
    // the budget, which this check preserves: with 70 of 100 used, 30 more fit and 31 are refused.
    if (bytes > keptBytesBudget - keptBytes) {
        engine::Log::write("Gif over the budget of " + std::to_string(keptBytesBudget) + " bytes: " + gif->Name);
        return false;
    }
    keptBytes += bytes;
    Gifs.add(gif);
    return true;
}

void MyGifHandler::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
    mediation::HouseAdSources::gif.publish(this);
}

// The routine gets its own copy of the list, so later changes to arlistgif do not disturb the
// walk.
void MyGifHandler::start() { startRoutine(LoadNSaveAll(MarquonAds::arlistgif)); }

void MyGifHandler::onDestroy() {
    // Another handler may have taken over the pointer since awake; it must not be cleared then.
    if (instance == this) instance = nullptr;
    mediation::HouseAdSources::gif.withdraw(this);
}

void MyGifHandler::serveWaitingElement() {
    UniGifImage* element = LastGifCalledForDisplay.get();
    // The element may have been destroyed or hidden since it asked.
    if (element && element->object().activeInHierarchy() && !IsEmpty()) element->DisplayMyGif(GetRandomGif());
}

engine::Routine MyGifHandler::LoadNSaveAll(std::vector<std::string> urls) {
    // The index moves on only when an entry has been dealt with. While the needed flag is busy,
    // the same entry is examined again next frame, so a repeated entry can be found in memory once
    // its first load is done.
    for (std::size_t i = 0; i < urls.size();) {
        serveWaitingElement();
        if (keptBytes >= keptBytesBudget) {
            engine::Log::write("Gif budget spent; " + std::to_string(urls.size() - i) + " GIFs left unloaded");
            break;
        }
        const std::string url = urls[i];
        const std::string product = productOf(url);
        if (!promo::isSafeCacheName(product)) {
            ++i;
            continue;
        }
        if (ExistInArray(product)) {
            ++i;
            co_await engine::NextFrame{};
        } else if (ExistInPersistantData(product)) {
            if (IsLoadingAnyFromPersistance) {
                co_await engine::NextFrame{};
                continue;
            }
            IsLoadingAnyFromPersistance = true;
            startRoutine(restore(product, url));
            ++i;
        } else {
            if (IsLoadingAnyFromOuterSpace) {
                co_await engine::NextFrame{};
                continue;
            }
            engine::Log::write("get call from outer space");
            // Set before the routine starts: download clears the flag itself, and setting it
            // afterwards could leave it set with nothing running.
            IsLoadingAnyFromOuterSpace = true;
            startRoutine(download(url));
            ++i;
        }
    }
    // The last GIFs may still be on their way: keep serving a waiting element until they are in.
    while (IsLoadingAnyFromPersistance || IsLoadingAnyFromOuterSpace || redownloads_ > 0) {
        co_await engine::NextFrame{};
        serveWaitingElement();
    }
    serveWaitingElement();
}

engine::Routine MyGifHandler::download(std::string url) {
    if (url.empty()) {
        engine::Log::write("URL is nothing.");
        // Each way out has to clear the flag, or LoadNSaveAll would wait forever.
        IsLoadingAnyFromOuterSpace = false;
        co_return;
    }
    // Plain names are files of the asset folder, as the web request reads them.
    engine::WebRequest request = engine::WebRequest::get(url);
    co_await request;
    if (!request.error().empty()) {
        engine::Log::write("File load error.\n" + request.error());
        IsLoadingAnyFromOuterSpace = false;
        co_return;
    }
    // What the budget has left now; a GIF past it is not written to the cache either.
    const std::size_t room = keptBytesBudget - keptBytes;
    // The worker gets copies and never touches the handler. A restore may use up budget meanwhile,
    // so `room` is only an early estimate and keep() decides again.
    auto job = runOnWorker([bytes = request.bytes(), product = productOf(url), limits = limits, png = png,
                            room]() -> engine::Result<std::shared_ptr<MyGifManager>> {
        auto decoded = engine::decodeGif(bytes, limits);
        if (!decoded) return engine::fail(decoded.error());
        // Counted first, because the frames are moved away in the next statement.
        const int count = int(decoded->frames.size());
        auto gif = std::make_shared<MyGifManager>(product, 0, std::move(decoded->frames), count, decoded->width,
                                                  decoded->height);
        if (keptBytesOf(*gif) > room) return gif;  // refused by keep(), uncached
        if (const auto written = gif->writeFiles(png); !written) return engine::fail("cache: " + written.error());
        return gif;
    });
    co_await job;
    const auto& result = *job->result;
    if (result) {
        keep(*result);
    } else {
        engine::Log::write("Gif texture get error.");
        engine::Log::write("(" + result.error() + ")");
    }
    IsLoadingAnyFromOuterSpace = false;
}

engine::Routine MyGifHandler::restore(std::string product, std::string url) {
    auto job = runOnWorker([product, limits = limits]() -> engine::Result<std::shared_ptr<MyGifManager>> {
        auto restored = MyGifManager::readFiles(product, limits);
        // Removed inside the job, so this file work stays off the main thread too.
        if (!restored) MyGifManager::removeFiles(product);
        return restored;
    });
    co_await job;
    const auto& result = *job->result;
    // Cleared before any new download, so the walk can restore its next entry meanwhile.
    IsLoadingAnyFromPersistance = false;
    if (result) {
        keep(*result);  // a sound cache over the budget stays on disk for a later run
        co_return;
    }
    // A damaged cache is gone now; the GIF comes from its address again.
    engine::Log::write("Gif cache refused (" + result.error() + "): " + product);
    // Until the download flag is set below, neither flag need be up; this count keeps the final
    // wait of LoadNSaveAll going. No wait lies between the decrement and setting the flag, so that
    // loop sees no gap.
    ++redownloads_;
    engine::WaitUntil downloadFree{[this] { return !IsLoadingAnyFromOuterSpace; }};
    co_await downloadFree;
    --redownloads_;
    engine::Log::write("get call from outer space");
    IsLoadingAnyFromOuterSpace = true;
    co_await download(url);
}

std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif() {
    if (IsEmpty()) return nullptr;
    return Gifs.allGifs[std::size_t(engine::Random::range(0, int(Gifs.allGifs.size())))];
}

std::shared_ptr<MyGifManager> MyGifHandler::GetRandomGif(UniGifImage* element) {
    if (IsEmpty()) {
        // Only the latest element is remembered; a new request replaces an earlier one.
        LastGifCalledForDisplay = element;
        return nullptr;
    }
    return GetRandomGif();
}
