// GIF house ads: the handler's downloads and file cache against a loopback server, the GIF screen
// of build index 2 and its slot, playback and taps, refused caches and downloads, and the
// interstitial house fall-back opening the two house screens in turn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "adapters/ad_manager_template.h"
#include "boot/fullinster_image_saver.h"
#include "engine/bytes.h"
#include "engine/files.h"
#include "engine/gif_writer.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "mediation/ads_main_manager_controller.h"
#include "platform/device.h"
#include "platform/sandbox/sandbox.h"
#include "promo/muni_gif.h"
#include "promo/my_gif_handler.h"
#include "scenes/house_ad_scenes.h"
#include "sdk/marquon_ads.h"
#include "tests/scenes/house_ads_fixture.h"
#include "tests/support/test_files.h"

namespace {

// A GIF of `frames` frames of 32 x 32 pixels, 0.1 s each, frame f filled with palette colour f.
std::string gifOf(int frames, int size = 32) {
    engine::GifPicture picture;
    picture.width = picture.height = size;
    for (int f = 0; f < frames; ++f) {
        // Red is 20 * f cut to one byte: frame 1 gets 20, frame 12 gets 240 and frame 13 wraps to
        // 4. The shades stay distinct for the twenty frames used below, so a pixel tells which
        // frame it came from.
        picture.palette.push_back({std::uint8_t(20 * f), 0, 0});
        picture.frames.push_back({std::vector<std::uint8_t>(std::size_t(size * size), std::uint8_t(f)), 0.1});
    }
    // The encoder's result is dereferenced unchecked, so the picture has to be encodable; palette
    // and frames grow together above, which gives every pixel index its colour.
    return engine::asText(*engine::encodeGif(picture));
}

// The tests list the GIFs, start a handler and then step until it is done. A relaunch in the
// middle of a test is followed by the same three calls, which makes the second run comparable with
// the first.
class GifHouseAdsTest : public scenes_testing::HouseAdsTest {
protected:
    // Lists the apps' GIFs, served as /promo/<app>.gif (of two frames) unless `served` is false.
    void listGifs(const std::vector<std::string>& apps, bool served = true) {
        // The list is static and outlives a relaunch of the handler, so without clearing it a
        // second listing would add the same addresses again.
        MarquonAds::arlistgif.clear();
        for (const auto& app : apps) {
            // With `served` false the address is still listed but the server is left as it is, so
            // an earlier withdraw stays in force.
            if (served) server.serve("/promo/" + app + ".gif", gifOf(2));
            MarquonAds::arlistgif.push_back(server.url("/promo/" + app + ".gif"));
        }
    }
    MyGifHandler* startHandler() {
        handler = engine::createObject("GifHandler")->addComponent<MyGifHandler>();
        return handler;
    }
    // Steps until the handler has every listed GIF it can get.
    void loadAll(std::size_t expected) {
        // `expected` is a lower bound: the two flags must also be down, or the wait could end with
        // another GIF still on its way. The flags alone would not do either, as they could be down
        // before the handler has begun. Tests that expect refusals step on for a while afterwards,
        // so that a late arrival would show in the count.
        stepUntil(
            [&] {
                return handler->Gifs.allGifs.size() >= expected && !handler->IsLoadingAnyFromOuterSpace &&
                       !handler->IsLoadingAnyFromPersistance;
            },
            5.0);
    }
    std::string dataFile(const std::string& name) const { return testing_support::readFile(dataFolder() / name); }
    // Looks the slot up afresh on each call, so the result follows the screen as it opens and
    // closes. It is null when there is no object of that name or when that object has no RawImage.
    engine::RawImage* slotImage() const {
        engine::Object* slot = engine::findObject("GifSlot");
        return slot ? slot->getComponent<engine::RawImage>() : nullptr;
    }

    // Set by startHandler alone. After a relaunch it still points at the previous run's handler,
    // so call startHandler before using it again.
    MyGifHandler* handler = nullptr;
};

TEST_F(GifHouseAdsTest, ADownloadIsCachedAsItsFramesAndADescriptionAndTheNextRunRestoresItWithoutARequest) {
    listGifs({"com.g.one", "com.g.two"});
    startHandler();
    loadAll(2);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 2u);
    EXPECT_TRUE(engine::Files::exists(engine::Folder::Data, "com.g.one_gif_0.png"));
    EXPECT_TRUE(engine::Files::exists(engine::Folder::Data, "com.g.one_gif_1.png"));
    // Frame files are numbered from 0, so a GIF of two frames ends at _1.
    EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.g.one_gif_2.png"));
    // The third line is the frame count, followed by the two sides in pixels and then one delay
    // per frame.
    EXPECT_EQ(dataFile("com.g.one_gif_.txt"), "com.g.one\n0\n2\n32\n32\n0.1\n0.1");
    EXPECT_TRUE(logged("get call from outer space"));

    relaunch();
    // The server still offers both files in the second run, so a handler that ignored its cache
    // would load them just as well. The unchanged request count is what proves the restore.
    const int requests = server.totalRequests();
    listGifs({"com.g.one", "com.g.two"});
    startHandler();
    loadAll(2);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 2u);
    EXPECT_EQ(server.totalRequests(), requests);
    const auto restored = handler->GetFromArray("com.g.one");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->LoopCount, 2);
    EXPECT_EQ(restored->Width, 32);
    EXPECT_DOUBLE_EQ(restored->MyGif[1].delaySeconds, 0.1);
    // Frame 1 is filled with palette colour 1, whose red is 20 * 1. Frame 0 would give 0 here, so
    // this also shows that the frames come back in order.
    EXPECT_EQ(restored->MyGif[1].texture->pixels[0], 20);
}

TEST_F(GifHouseAdsTest, TheScreenPlaysARandomGifAtElevenFramesAndATapOpensItsStorePage) {
    listGifs({"com.g.one"});
    startHandler();
    loadAll(1);
    engine::SceneManager::load(2, engine::LoadMode::Additive);
    stepFrames(2);
    auto* image = slotImage();
    ASSERT_NE(image, nullptr);
    const auto gif = handler->GetFromArray("com.g.one");
    // Six steps of 0.05 s cover 0.3 s, or about 3.3 frames at eleven a second, so both textures
    // get their turn.
    for (int i = 0; i < 6; ++i) {
        stepReal(0.05);
        // The frame follows from the real time since startup and not from the GIF's own delay of
        // 0.1 s: at 0.50 s, 5.5 is cut to 5, and 5 % 2 gives frame 1.
        const auto expected = std::size_t(engine::Time::realtimeSinceStartup() * 11.0) % 2;
        EXPECT_EQ(image->texture, gif->MyGif[expected].texture);
    }
    ASSERT_TRUE(engine::Ui::press("OnGifaddicon"));
    EXPECT_EQ(platform::Device::linksOpened().back(), "market://details?id=com.g.one");

    int closings = 0;
    // Counts the announcements, since the exit button must raise the event exactly once as well as
    // unload the screen.
    AdsMainManagerController::crossbtn.subscribe([&] { ++closings; });
    ASSERT_TRUE(engine::Ui::press("OnSceneExitbtn"));
    stepFrames(1);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(engine::SceneManager::isLoaded(2));
}

TEST_F(GifHouseAdsTest, ASlotOpenedBeforeAnyGifIsReadyIsFilledOnceOneArrives) {
    listGifs({"com.g.one"});
    startHandler();
    engine::SceneManager::load(2, engine::LoadMode::Additive);
    stepFrames(1);  // the handler starts its download and the slot opens in the same frame
    ASSERT_NE(slotImage(), nullptr);
    EXPECT_EQ(slotImage()->texture, nullptr);
    EXPECT_TRUE(handler->IsEmpty());
    // Nothing reopens the screen between the two texture checks, so the slot itself has to notice
    // a GIF that arrives after it first found none.
    loadAll(1);
    stepFrames(2);
    EXPECT_NE(slotImage()->texture, nullptr);
}

TEST_F(GifHouseAdsTest, WithoutGifsTheSlotShowsItsAlternativeAndHidesAndNothingIsLoaded) {
    MarquonAds::arlistgif.clear();
    startHandler();
    engine::Object* alternative = engine::createObject("Alternative");
    // Starts hidden, so that finding it active at the end can be put down to the slot.
    alternative->setActive(false);
    engine::Object* slot = engine::createObject("Slot");
    // The slot is inactive while its parts are added and its two fields set, and goes active once
    // it is complete.
    slot->setActive(false);
    auto* gifSlot = slot->addComponent<MUni_Gif>();
    gifSlot->m_uniGifImage = slot->addComponent<UniGifImage>();
    gifSlot->switchAdicon = alternative;
    slot->setActive(true);
    stepFrames(3);
    EXPECT_TRUE(alternative->activeSelf());
    EXPECT_FALSE(slot->activeSelf());
    EXPECT_TRUE(handler->IsEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(GifHouseAdsTest, GifsThatCannotBeFetchedOrDecodedAreSkipped) {
    // The good GIF is listed last, so the handler has to get past three failures of different
    // kinds to reach it.
    listGifs({"com.g.gone", "com.g.junk", "com.g.huge", "com.g.one"});
    // This and the two serve calls come after listGifs, which has just put a valid GIF at every
    // one of these paths.
    server.withdraw("/promo/com.g.gone.gif");
    server.serve("/promo/com.g.junk.gif", "GIF89a not really");
    server.serve("/promo/com.g.huge.gif", gifOf(2, 300));
    // Set before the first step, so the limit is in place when the downloads are handled; 300
    // pixels exceeds 256 while the good GIF's 32 fits.
    startHandler()->limits.maxWidth = 256;
    loadAll(1);
    stepReal(1.0);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->Name, "com.g.one");
    EXPECT_TRUE(logged("Gif texture get error."));
    EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.g.huge_gif_0.png"));
    bool fetchError = false;
    // A match at position 0 means the line starts with this text; what follows it is left open.
    for (const auto& line : logLines()) fetchError |= line.rfind("File load error.\n", 0) == 0;
    EXPECT_TRUE(fetchError);
}

// A FIFO in the place of a cached frame or of the description never blocks the restore: the
// cache counts as damaged and the GIF comes from its address again.
TEST_F(GifHouseAdsTest, AFifoInTheCacheIsDamageAndTheGifIsDownloadedAgain) {
    for (const char* replaced : {"com.g.one_gif_.txt", "com.g.one_gif_1.png"}) {
        SCOPED_TRACE(replaced);
        listGifs({"com.g.one"});
        startHandler();
        loadAll(1);
        ASSERT_TRUE(engine::Files::exists(engine::Folder::Data, "com.g.one_gif_.txt"));
        relaunch();
        std::filesystem::remove(dataFolder() / replaced);
        // Opening a FIFO for reading normally waits until something opens it for writing, and
        // nothing here does. A restore that opened it like a plain file would hang.
        ASSERT_EQ(mkfifo((dataFolder() / replaced).c_str(), 0644), 0);
        const int requests = server.totalRequests();
        listGifs({"com.g.one"});
        startHandler();
        loadAll(1);
        ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
        // Exactly one more request: the damaged cache leads to one new download, with no repeats.
        EXPECT_EQ(server.totalRequests(), requests + 1);
        // Ends the second run, so the next pass starts with a new handler.
        relaunch();
    }
}

// Tiny files can ask for a huge canvas: three 1 x 1 frames on 4096 x 4096 decode to 192 MiB. A
// house-ad icon's canvas is at most 1024 x 1024; such files are refused and never cached.
TEST_F(GifHouseAdsTest, AnIconWhoseCanvasIsNoIconsSizeIsRefusedAndNotCached) {
    std::string tiny = gifOf(3, 1);
    // Bytes 6 to 9 of a GIF hold the width and then the height, low byte first, so 00 10 reads as
    // 0x1000 = 4096. The frames keep their 1 x 1 size, which is why the file stays small.
    tiny[6] = tiny[8] = '\x00';  // the logical screen: 4096 x 4096
    tiny[7] = tiny[9] = '\x10';
    // Shows that the size of the download gives no hint of the canvas it asks for.
    ASSERT_LT(tiny.size(), 1000u);
    std::vector<std::string> apps;
    for (int i = 0; i < 4; ++i) apps.push_back("com.g.canvas" + std::to_string(i));
    apps.push_back("com.g.one");
    listGifs(apps);
    for (int i = 0; i < 4; ++i) server.serve("/promo/com.g.canvas" + std::to_string(i) + ".gif", tiny);
    startHandler();
    loadAll(1);
    stepReal(1.0);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->Name, "com.g.one");
    // Two frames of 32 x 32 pixels at four bytes each make 8192 bytes, the good GIF's share alone;
    // the four refused files must add nothing.
    EXPECT_EQ(handler->keptBytes, 2u * 32 * 32 * 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.g.canvas" + std::to_string(i) + "_gif_0.png"));
}

// The budget holds across every GIF the run keeps: one past what is left is neither kept nor
// cached, and the next run keeps to it again.
TEST_F(GifHouseAdsTest, EveryGifKeptTogetherStaysWithinOneBudget) {
    const std::size_t oneGif = 2 * 32 * 32 * 4;
    // The first run downloads everything. The second finds two GIFs in the cache and has to refuse
    // the other two once more.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "downloads" : "restores");
        if (run == 1) relaunch();
        listGifs({"com.g.one", "com.g.two", "com.g.three", "com.g.four"});
        // Two and a half GIFs: 8192 * 5 / 2 = 20480 bytes. Two GIFs take 16384 and leave 4096, too
        // little for a third. The multiplication comes first, so the integer division loses
        // nothing.
        startHandler()->keptBytesBudget = oneGif * 5 / 2;
        loadAll(2);
        stepReal(1.0);
        ASSERT_EQ(handler->Gifs.allGifs.size(), 2u);
        EXPECT_EQ(handler->keptBytes, 2 * oneGif);
        for (const char* refused : {"com.g.three", "com.g.four"})
            EXPECT_TRUE(logged("Gif over the budget of " + std::to_string(oneGif * 5 / 2) + " bytes: " + refused));
        EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.g.three_gif_0.png"));
        EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.g.four_gif_0.png"));
    }
}

TEST_F(GifHouseAdsTest, AGifWhoseNameCouldLeaveTheDataFolderIsNeverFetched) {
    // %2F is an encoded slash, so decoded this name would climb two folders. The product name
    // becomes part of the cache's file names, which is why it is checked before any request.
    listGifs({"..%2F..%2Fescape", "com.g.one"});
    startHandler();
    loadAll(1);
    stepReal(0.5);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->Name, "com.g.one");
    EXPECT_TRUE(logged("House ad refused: unsafe product name \"..%2F..%2Fescape\""));
    EXPECT_EQ(server.requests("/promo/..%2F..%2Fescape.gif"), 0);
}

// Each case damages the cache of a two-frame GIF written by a first run.
struct DamagedCache {
    // Also becomes the last part of the test's name, so it has to be unique among the cases and
    // made of letters, digits or underscores.
    const char* name;
    const char* description;  // written over the description ("" deletes it); null leaves it
    int removedFrame;         // frame file deleted; -1 none
    bool smallFrame;          // frame 1 replaced by a picture of another size
};

class DamagedGifCacheTest : public GifHouseAdsTest, public ::testing::WithParamInterface<DamagedCache> {};

TEST_P(DamagedGifCacheTest, IsDeletedAndTheGifDownloadedAgain) {
    const DamagedCache& c = GetParam();
    listGifs({"com.g.one"});
    startHandler();
    loadAll(1);
    ASSERT_EQ(server.requests("/promo/com.g.one.gif"), 1);

    const std::string description = MyGifManager::descriptionFile("com.g.one");
    if (c.description) {
        // The first character tells the two cases apart: "" holds just its terminator, so the file
        // is removed. The assertion matters because a failed write would leave the cache whole and
        // the test would damage nothing.
        ASSERT_TRUE(*c.description ? engine::Files::writeText(description, c.description)
                                   : engine::Files::remove(description));
    }
    if (c.removedFrame >= 0) {
        ASSERT_TRUE(engine::Files::remove(MyGifManager::frameFile("com.g.one", c.removedFrame)));
    }
    if (c.smallFrame) {
        // A valid PNG that decodes without trouble, but its 4 x 4 pixels disagree with the 32 x 32
        // in the description.
        ASSERT_TRUE(engine::Files::writeBytes("com.g.one_gif_1.png", *engine::encodePng(engine::Texture::blank(4, 4))));
    }
    relaunch();
    listGifs({"com.g.one"});
    startHandler();
    loadAll(1);
    stepReal(0.5);
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->LoopCount, 2);
    // One request from the first run and one from the second: the damage costs a single new
    // download.
    EXPECT_EQ(server.requests("/promo/com.g.one.gif"), 2);
    // The new download also has to write a sound description over the damaged one.
    EXPECT_EQ(dataFile("com.g.one_gif_.txt"), "com.g.one\n0\n2\n32\n32\n0.1\n0.1");
}

// The first five cases spoil the description: cut off after one side, a count of 3 with two
// delays, a count far beyond its lines, a delay that is no number, and the name of another app.
// The last three remove or replace a file. In every case the restore must reject the cache as a
// whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedGifCacheTest,
    ::testing::Values(DamagedCache{"Truncated", "com.g.one\n0\n2\n32", -1, false},
                      DamagedCache{"CountPastItsLines", "com.g.one\n0\n3\n32\n32\n0.1\n0.1", -1, false},
                      DamagedCache{"HugeCount", "com.g.one\n0\n99999999\n32\n32\n0.1\n0.1", -1, false},
                      DamagedCache{"UnreadableDelay", "com.g.one\n0\n2\n32\n32\n0.1\nsoon", -1, false},
                      DamagedCache{"AnotherProduct", "com.g.two\n0\n2\n32\n32\n0.1\n0.1", -1, false},
                      DamagedCache{"MissingFrame", nullptr, 1, false},
                      DamagedCache{"MissingDescription", "", -1, false},
                      DamagedCache{"FrameOfAnotherSize", nullptr, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A cache of twenty frames whose frame 1 is gone, and the GIF no longer served: every file of it
// goes, the frames past the gap included, and another product's cache stays.
TEST_F(GifHouseAdsTest, ADamagedCacheGoesWholePastAGapInItsFrames) {
    listGifs({"com.g.one", "com.g.two"});
    // Replaces the two-frame GIF that listGifs has just served at this path.
    server.serve("/promo/com.g.one.gif", gifOf(20));
    startHandler();
    loadAll(2);
    ASSERT_TRUE(engine::Files::exists(engine::Folder::Data, "com.g.one_gif_19.png"));
    // A clean-up that counted up from 0 and stopped at the first missing file would leave frames 2
    // to 19 behind.
    ASSERT_TRUE(engine::Files::remove("com.g.one_gif_1.png"));

    relaunch();
    server.withdraw("/promo/com.g.one.gif");
    // Serving again would undo the withdraw above, and a new download would then write fresh files
    // over the ones whose removal is being checked.
    listGifs({"com.g.one", "com.g.two"}, /*served=*/false);
    startHandler();
    loadAll(1);
    stepReal(0.5);
    int left = 0;
    for (int n = 0; n < 20; ++n)
        left += engine::Files::exists(engine::Folder::Data, MyGifManager::frameFile("com.g.one", n));
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(engine::Files::exists(engine::Folder::Data, "com.g.one_gif_.txt"));
    // The clean-up must keep to the damaged product's own files, although both names begin with
    // com.g.
    EXPECT_TRUE(engine::Files::exists(engine::Folder::Data, "com.g.two_gif_1.png"));
    ASSERT_EQ(handler->Gifs.allGifs.size(), 1u);
    EXPECT_EQ(handler->Gifs.allGifs[0]->Name, "com.g.two");
}

TEST_F(GifHouseAdsTest, WhenNoNetworkIsReadyTheHouseFallBackOpensTheGifScreenAndThenTheHousePicture) {
    platform::sandbox::SandboxSettings sandbox;
    // With a fill probability of 0 on every network no interstitial can become ready, which leaves
    // the house screens as the fall-back. This is configured before the ad manager is created.
    for (auto n : platform::sandbox::allNetworks) sandbox.network(n).fillProbability = 0.0;
    platform::sandbox::Sandbox::configure(sandbox);
    listGifs({"com.g.one"});
    MarquonAds::arlistfullinster = {server.url("/promo/com.g.one.png")};
    server.serve("/promo/com.g.one.png", engine::asText(*engine::encodePng(engine::Texture::blank(8, 8))));
    adapters::createAdManager({});
    startHandler();
    auto* saver = engine::createObject("Saver")->addComponent<FuLLInster_ImageSaver>();
    loadAll(1);
    // The GIF and the house picture must both be ready before the first call, or a screen could be
    // passed over for lack of content instead of by its turn.
    stepUntil([&] { return saver->is_iterationdone; }, 2.0);

    AdsMainManagerController::instance->Load_BuitinInstertitial_real();
    stepFrames(1);
    EXPECT_TRUE(engine::SceneManager::isLoaded(2));
    EXPECT_FALSE(engine::SceneManager::isLoaded(3));
    // Closes the GIF screen before the second call, so the later check that it is not loaded shows
    // that the turn has passed to the house picture.
    ASSERT_TRUE(engine::Ui::press("OnSceneExitbtn"));
    stepFrames(1);

    AdsMainManagerController::instance->Load_BuitinInstertitial_real();
    stepFrames(1);
    EXPECT_TRUE(engine::SceneManager::isLoaded(3));
    EXPECT_FALSE(engine::SceneManager::isLoaded(2));
}

}  // namespace
