/*
 * Drives a house-ad icon as a small state machine polled from onGui: one pass draws a URL, a later
 * pass derives package and store link from it and starts the load. For a rotating icon, one timer
 * prepares the next icon and another makes the slide due; isNicon and isTransicon record which
 * came first, and the later of the two starts the slide. A finished slide takes over the next
 * icon's data and prepares the one after. Switching the object off stops its routines, so onEnable
 * either restarts the slide or begins with a new choice.
 */
#include "promo/mini_add_icon.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture.h"
#include "engine/random.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/web_request.h"
#include "platform/device.h"
#include "promo/cache_name.h"
#include "sdk/marquon_ads.h"

namespace {
constexpr double kPixelsPerUnit = 128.0;
constexpr int kMostDraws = 13;
constexpr double kHiddenAfterClose = 11.0;  // seconds of game time

bool isAndroid() { return engine::Application::platform() == engine::PlatformKind::Android; }

// This icon's own rule: the last path segment up to its last "." when the URL has both a "/" and
// a "."; otherwise the URL itself.
std::string packageOf(const std::string& iconUrl) {
    if (iconUrl.find('/') == std::string::npos || iconUrl.find('.') == std::string::npos) return iconUrl;
    // For "icons/com.foo.bar.png" the segment is "com.foo.bar.png" and the cut at its last dot
    // leaves "com.foo.bar"; a dot earlier in the URL, as in "a.b/icon", leaves the segment "icon"
    // whole.
    const std::string last = iconUrl.substr(iconUrl.rfind('/') + 1);
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos ? last : last.substr(0, dot);
}

// The cached icon of a package, decoded; a file that does not decode is deleted.
std::shared_ptr<engine::Texture> cachedIcon(const std::string& file) {
    const auto bytes = engine::Files::readBytes(engine::Folder::Data, file);
    // A file that cannot be read goes to the decoder as an empty view, so it takes the same
    // refusal path as a damaged one.
    auto picture = engine::decodePicture(bytes ? engine::ByteView(*bytes) : engine::ByteView());
    if (picture) return *picture;
    engine::Log::write("Icon cache refused (" + picture.error() + "): " + file);
    (void)engine::Files::remove(file);
    return nullptr;
}

std::shared_ptr<const engine::Sprite> spriteOf(std::shared_ptr<const engine::Texture> texture) {
    return std::make_shared<engine::Sprite>(engine::Sprite::whole(std::move(texture), {0.5, 0.5}, kPixelsPerUnit));
}

// Only Android draws from arlist, so an empty list counts there alone; elsewhere drawUrl asks
// getaddsurlpackage.
bool listIsEmpty() { return isAndroid() && MarquonAds::arlist.empty(); }
}  // namespace

void MiniADdIcon_script::awake() {
    checktransition = false;
    recursivecalls = 0;
    // The first child is taken as the waiting icon, so anything else placed under this object must
    // come after it.
    if (object().children().empty()) {
        switchadicon = false;
    } else {
        child = object().children().front();
        startMarker = position();
        const auto* rect = object().getComponent<engine::RectTransform>();
        // The end is minus the width itself, not the start minus the width. The slide therefore
        // covers exactly one width only when the icon starts at x = 0, where the frame of
        // addMiniAdIcon puts it: with size 150 it runs from 0 to -150.
        endMarker = {-(rect ? rect->size.x : 0.0), startMarker.y, startMarker.z};
    }
    checkurl = false;
    checkshowadd = true;
    url.clear();
    miniicon_url.clear();
    tempaddpackage.clear();
    switchtempaddpackage.clear();
    auto* image = object().getComponent<engine::Image>();
    auto* renderer = object().getComponent<engine::SpriteRenderer>();
    // The picture stays invisible until showIcon has something to put in it.
    if (image) image->setEnabled(false);
    if (renderer) renderer->setEnabled(false);
    // With nothing to draw on, onGui takes the cacheOnly path: the icon is still downloaded for
    // later use, but not shown.
    if (!image && !renderer && !object().getComponent<engine::MeshRenderer>()) checkshowadd = false;
    if (!MarquonAds::isBackFilledEnabled || listIsEmpty()) object().setActive(false);
}

void MiniADdIcon_script::onEnable() {
    if (!MarquonAds::isBackFilledEnabled || listIsEmpty()) {
        object().setActive(false);
        return;
    }
    // No choice made yet: onGui makes the first one.
    if (!checkurl) return;
    // onDisable stopped any load or timer under way. A next icon that is already loaded can slide
    // at once; otherwise the choice is cleared, so that onGui draws a new URL and starts new
    // timers.
    if (isNicon) {
        switchicontransitionmanager();
    } else {
        if (auto* image = object().getComponent<engine::Image>()) image->setEnabled(false);
        checkurl = false;
        tempurl.clear();
    }
}

void MiniADdIcon_script::onDisable() { stopAllRoutines(); }

std::string MiniADdIcon_script::drawUrl() const {
    if (isAndroid()) {
        const auto& list = MarquonAds::arlist;
        // An empty result leaves tempurl empty, which onGui reads as "nothing chosen yet". The
        // index is valid only because range leaves out its upper bound.
        return list.empty() ? "" : list[std::size_t(engine::Random::range(0, int(list.size())))];
    }
    return MarquonAds::getaddsurlpackage();
}

void MiniADdIcon_script::startTimers(double prepareAfter, double slideAfter) {
    startRoutine(after(prepareAfter, false));
    startRoutine(after(slideAfter, true));
}

// Real time keeps both timers running at a time scale of zero. `slide` selects what happens at the
// end: make the slide due, or choose and load the next icon.
engine::Routine MiniADdIcon_script::after(double seconds, bool slide) {
    co_await engine::WaitRealSeconds{seconds};
    if (slide) {
        switchicontransitionmanager();
    } else {
        ManageswitchController();
    }
}

void MiniADdIcon_script::onGui() {
    // A choice takes two passes: the first finds tempurl empty and draws into it, the next turns
    // it into package, store link and a running load. Setting checkurl then keeps later passes
    // from loading again.
    if (!checkurl) {
        if (!tempurl.empty()) {
            url = tempurl;
            tempaddpackage = packageOf(url);
            checkurl = true;
            miniicon_url = "market://details?id=" + tempaddpackage;
            if (checkshowadd && MarquonAds::isBackFilledEnabled) {
                startRoutine(loadIcon(url, tempaddpackage));
            } else if (MarquonAds::isBackFilledEnabled) {
                engine::Log::write("this run2");
                startRoutine(cacheOnly(url, tempaddpackage));
            } else {
                engine::Log::write("this run");
                object().setActive(false);
                return;
            }
        } else {
            if (isAndroid()) {
                engine::Log::write("Count-" + std::to_string(MarquonAds::arlist.size()));
                if (!MarquonAds::arlist.empty()) tempurl = drawUrl();
            } else {
                tempurl = drawUrl();
            }
            // Preparing after 2 s and sliding after 4 s gives the next icon two seconds to load;
            // if it takes longer, the slide waits for it.
            if (switchadicon && MarquonAds::isBackFilledEnabled) startTimers(2.0, 4.0);
        }
    }
    // The slide has no routine of its own; each GUI pass moves it on by the time elapsed.
    if (checktransition) do_transition();
}

// The strings are taken by value because the routine outlives the call, and the members they come
// from can change while it waits for the download.
engine::Routine MiniADdIcon_script::loadIcon(std::string iconUrl, std::string package) {
    // The name must be checked before it becomes part of a file name below.
    if (!promo::isSafeCacheName(package)) {
        engine::Log::write("this run");
        object().setActive(false);
        co_return;
    }
    const std::string file = package + ".png";
    std::shared_ptr<engine::Texture> texture;
    if (engine::Files::exists(engine::Folder::Data, file)) {
        texture = cachedIcon(file);
    } else {
        engine::WebRequestSettings settings;
        settings.decodePicture = true;
        engine::WebRequest request = engine::WebRequest::get(iconUrl, settings);
        co_await request;
        auto picture = request.picture();
        // Only bytes that arrived without error and decoded as a picture go on to the cache; a
        // failure hides the whole icon instead of showing an empty one.
        if (!request.error().empty() || !picture) {
            engine::Log::write("this run");
            object().setActive(false);
            co_return;
        }
        texture = *picture;
        (void)engine::Files::writeBytes(file, request.bytes());
    }
    // Null here means a cached file was refused by cachedIcon. Nothing is shown this time, and
    // with the file deleted a later load downloads it again.
    if (texture) showIcon(texture);
}

engine::Routine MiniADdIcon_script::cacheOnly(std::string iconUrl, std::string package) {
    if (!promo::isSafeCacheName(package)) co_return;
    const std::string file = package + ".png";
    if (engine::Files::exists(engine::Folder::Data, file)) co_return;
    engine::WebRequestSettings settings;
    settings.decodePicture = true;
    engine::WebRequest request = engine::WebRequest::get(iconUrl, settings);
    co_await request;
    // Unlike in loadIcon, a failure leaves the object active.
    if (!request.error().empty() || !request.picture()) {
        engine::Log::write("Internet not connected-- couldnot find icon");
        co_return;
    }
    (void)engine::Files::writeBytes(file, request.bytes());
}

void MiniADdIcon_script::showIcon(std::shared_ptr<const engine::Texture> texture) {
    tempaddsprite = spriteOf(std::move(texture));
    if (auto* mesh = object().getComponent<engine::MeshRenderer>()) mesh->mesh = quadmesh;
    if (auto* image = object().getComponent<engine::Image>()) {
        image->setEnabled(true);
        image->sprite = tempaddsprite;
    }
    if (auto* renderer = object().getComponent<engine::SpriteRenderer>()) {
        renderer->setEnabled(true);
        renderer->sprite = *tempaddsprite;
    }
}

void MiniADdIcon_script::ManageswitchController() {
    // Draws again while the package equals the one on display. With a single app listed every draw
    // matches, so after kMostDraws draws, the 13th, the repeat is accepted; without that limit the
    // loop would never end. Nothing is drawn while a next icon is already waiting.
    while (!isNicon && switchadicon) {
        switchurl = drawUrl();
        ++recursivecalls;
        const std::string package = packageOf(switchurl);
        if (package != tempaddpackage || recursivecalls >= kMostDraws) {
            recursivecalls = 0;
            switchtempaddpackage = package;
            startRoutine(loadNextIcon(switchurl, switchtempaddpackage));
            return;
        }
    }
}

engine::Routine MiniADdIcon_script::loadNextIcon(std::string iconUrl, std::string package) {
    std::shared_ptr<engine::Texture> texture;
    const std::string file = package + ".png";
    if (promo::isSafeCacheName(package) && engine::Files::exists(engine::Folder::Data, file))
        texture = cachedIcon(file);
    // Reached without a texture when the name was refused, no file was cached, or the cached file
    // did not decode; the last two fetch it.
    if (!texture) {
        bool fetched = false;
        if (promo::isSafeCacheName(package)) {
            engine::WebRequestSettings settings;
            settings.decodePicture = true;
            engine::WebRequest request = engine::WebRequest::get(iconUrl, settings);
            co_await request;
            auto picture = request.picture();
            fetched = request.error().empty() && picture;
            if (fetched) {
                texture = *picture;
                (void)engine::Files::writeBytes(file, request.bytes());
            }
        } else {
            // A refused name has no download to wait for. Without this pause, a list holding only
            // refused names would go round through ManageswitchController again and again within
            // one frame.
            co_await engine::NextFrame{};
        }
        if (!fetched) {
            // Another draw may pick a different app, so one failed fetch does not stop the
            // rotation.
            ManageswitchController();
            co_return;
        }
    }
    if (object().getComponent<engine::Image>()) {
        switchtempaddsprite = spriteOf(texture);
        if (engine::Object* next = child.get()) {
            if (auto* image = next->getComponent<engine::Image>()) image->sprite = switchtempaddsprite;
        }
    }
    isNicon = true;
    // The slide timer ran out before this icon was ready, so the slide starts now.
    if (isTransicon) switchicontransitionmanager();
}

void MiniADdIcon_script::switchicontransitionmanager() {
    if (!switchadicon) return;
    // Called when the timer fires, when the next icon arrives late, and when the object is enabled
    // again. If the next icon is not ready, isTransicon records that the slide is due and
    // loadNextIcon calls back here.
    if (isNicon) {
        showNext(true);
        checktransition = true;
        startTime = engine::Time::realtimeSinceStartup();
        isTransicon = false;
        journeyLength = glm::distance(startMarker, endMarker);
    } else {
        isTransicon = true;
    }
}

void MiniADdIcon_script::do_transition() {
    // Fraction of the way covered. At speed 200 over 150 units, 0.3 s gives 0.3 * 200 / 150 = 0.4,
    // so x = -60, and the slide ends after 0.75 s. A zero distance gives 2.0, which avoids the
    // division and ends the slide at once.
    const double f =
        journeyLength > 0 ? (engine::Time::realtimeSinceStartup() - startTime) * speed / journeyLength : 2.0;
    setPosition(glm::mix(startMarker, endMarker, std::clamp(f, 0.0, 1.0)));
    if (f <= 1.0) return;
    checktransition = false;
    // The swap happens in one pass: the child is hidden, the icon jumps back to its start and
    // takes the sprite that just slid in, so the picture in the frame stays the same.
    showNext(false);
    setPosition(startMarker);
    if (auto* image = object().getComponent<engine::Image>()) image->sprite = switchtempaddsprite;
    rearrangethings();
}

void MiniADdIcon_script::rearrangethings() {
    // Package and store link change only now, so a tap during the slide still opens the outgoing
    // app.
    tempaddpackage = switchtempaddpackage;
    miniicon_url = "market://details?id=" + tempaddpackage;
    // Must be cleared before ManageswitchController, which does nothing while a next icon is
    // marked as loaded.
    isNicon = false;
    // With house ads off the next icon is still prepared, but no timer is set; a later onEnable
    // can start its slide.
    if (!MarquonAds::isBackFilledEnabled) {
        ManageswitchController();
        return;
    }
    int listed = 0;
    if (isAndroid()) {
        for (const auto& entry : MarquonAds::arlist) listed += entry.find(switchtempaddpackage) != std::string::npos;
    } else {
        for (const auto& entry : MarquonAds::arrpackages)
            listed += entry.find(switchtempaddpackage) != std::string::npos;
    }
    // An icon stays for two seconds per list entry that contains its package name anywhere: one
    // entry gives 2 s, three give 6 s. With none the slide is due at once and waits only for the
    // next icon.
    startRoutine(after(2.0 * listed, true));
    ManageswitchController();
}

void MiniADdIcon_script::OnMiniaddicon() { platform::Device::openUrl(miniicon_url); }

void MiniADdIcon_script::OnCrossbtn() {
    // A tap while the icon is already hidden, possible when the close button sits beside it, must
    // not set a second timer.
    if (!object().activeInHierarchy()) return;
    object().setActive(false);
    invoke("OnthisObject", kHiddenAfterClose, [this] { OnthisObject(); });
}

// Goes through onEnable, which switches the object off again if house ads have been turned off
// meanwhile.
void MiniADdIcon_script::OnthisObject() { object().setActive(true); }

void MiniADdIcon_script::showNext(bool shown) {
    // The UI does not clip, so the waiting icon beside this one is shown only while it slides in.
    engine::Object* next = child.get();
    if (auto* image = next ? next->getComponent<engine::Image>() : nullptr) image->setEnabled(shown);
}

// Must use the same coordinates as setPosition, since the slide's markers are read here and
// written back there: the anchored position for UI objects, the local position otherwise.
engine::Vec3 MiniADdIcon_script::position() const {
    if (const auto* rect = object().getComponent<engine::RectTransform>()) {
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0};
    }
    return transform().localPosition();
}

void MiniADdIcon_script::setPosition(engine::Vec3 at) {
    if (auto* rect = object().getComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {at.x, at.y};
    } else {
        transform().setLocalPosition(at);
    }
}

namespace promo {

engine::Object* addMiniAdIcon(engine::Object* parent, engine::Vec2 anchor, engine::Vec2 offset, double size,
                              bool rotate) {
    // The frame stays put; the icon slides inside it, from local x = 0 to one width to the left.
    engine::Object* frame = engine::createObject("MiniAdIconFrame", parent);
    auto* frameRect = frame->addComponent<engine::RectTransform>();
    frameRect->setAnchors(anchor, anchor);
    // With pivot and anchor equal, the offset is measured between matching points: anchor {1, 1}
    // with offset {-20, -20} puts the frame's top-right corner 20 units in from the parent's.
    frameRect->pivot = anchor;
    frameRect->anchoredPosition = offset;
    frameRect->size = {size, size};

    engine::Object* icon = engine::createObject("MiniAdIcon", frame);
    auto* rect = icon->addComponent<engine::RectTransform>();
    rect->size = {size, size};
    icon->addComponent<engine::Image>();
    if (rotate) {
        engine::Object* next = engine::createObject("NextIcon", icon);
        auto* nextRect = next->addComponent<engine::RectTransform>();
        // One width to the right, so the slide of one width to the left brings it exactly into the
        // frame: 150 - 150 = 0.
        nextRect->anchoredPosition = {size, 0.0};
        nextRect->size = {size, size};
        next->addComponent<engine::Image>()->setEnabled(false);
    }
    // Added after the rectangle, the image and the next icon, because awake reads the width, hides
    // the image and takes the first child.
    auto* script = icon->addComponent<MiniADdIcon_script>();
    icon->addComponent<engine::Button>()->bind("OnMiniaddicon", [script] { script->OnMiniaddicon(); });

    // Under the icon (after the next icon, its first child), so closing hides it too; without
    // rotation a child would make the icon rotate, so it sits beside the icon instead.
    engine::Object* close = engine::createObject("MiniAdIconClose", rotate ? icon : frame);
    auto* closeRect = close->addComponent<engine::RectTransform>();
    // The button's centre sits on the icon's corner: at size 150 it is 37.5 wide and reaches 18.75
    // beyond the edge.
    closeRect->setAnchors({1, 1}, {1, 1});
    closeRect->pivot = {0.5, 0.5};
    closeRect->size = {size / 4, size / 4};
    close->addComponent<engine::Image>()->color = {0.1f, 0.1f, 0.1f, 0.9f};
    auto* label = close->addComponent<engine::Text>();
    label->text = "x";
    label->fontSize = int(size / 6);
    label->alignment = engine::TextAnchor::MiddleCenter;
    close->addComponent<engine::Button>()->bind("OnCrossbtn", [script] { script->OnCrossbtn(); });
    return icon;
}

}  // namespace promo
