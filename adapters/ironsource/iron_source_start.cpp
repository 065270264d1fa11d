/*
 * Brings up the ironSource SDK once and keeps it informed of the application's pauses. The object
 * survives scene loads, so the pause calls go on reaching the SDK after the first scene has gone.
 * It also offers a scene change for a button.
 */
#include "adapters/ironsource/iron_source_start.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/process_state.h"
#include "engine/scene.h"
#include "platform/sandbox/ironsource.h"
#include "sdk/ad_ids.h"

using platform::ironsource::IronSource;

IronSourceStart* IronSourceStart::instance = nullptr;

namespace {

constexpr int kBackScene = 2;
// The engine version the start-up lines name.
constexpr const char* kEngineVersion = "1.0";

const bool registered = engine::ProcessState::add([] { IronSourceStart::instance = nullptr; });

}  // namespace

void IronSourceStart::awake() {
    instance = this;
    engine::keepAcrossScenes(&object());
}

void IronSourceStart::start() {
    IronSource::reportAppStarted();
    // The callback mode and the user ID are set before init, so they are in place when the SDK
    // starts its work.
    IronSource::setUseClientSideCallbacks(true);
    engine::Log::write("ironSource advertiser ID: " + IronSource::getAdvertiserId());
    engine::Log::write("ironSource validate integration");
    IronSource::validateIntegration();
    engine::Log::write(std::string("engine version: ") + kEngineVersion);
    IronSource::setUserId("uniqueUserId");
    IronSource::init(AdIDs::IronSourceId);
}

void IronSourceStart::onDestroy() {
    // A later instance may have taken the pointer; it is cleared only by the object it names.
    if (instance == this) instance = nullptr;
}

void IronSourceStart::onApplicationPause(bool paused) { IronSource::onApplicationPause(paused); }

void IronSourceStart::Back() { engine::SceneManager::load(kBackScene); }
