/*
 * Gives the game its product details, analytics calls, store links and feedback mail, handing each
 * request on to the platform layer. The package name is looked up once and shared by the store
 * link and the mail.
 */
#include "sdk/a_game_utils.h"

#include <optional>

#include "engine/application.h"
#include "engine/process_state.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/email_compose.h"
#include "sdk/build_settings.h"

const std::string AGameUtils::PRODUCT_NAME{sdk::build::kProductName};
const std::string AGameUtils::EMAIL_VERSION = "1.0";
const std::string AGameUtils::Cipher_Passwords{sdk::build::kCipherPassphrase};
const std::string AGameUtils::EMAIL_ID{sdk::build::kEmailId};

namespace {
std::optional<std::string> packageName;

// MORE_APPS_DN and FLURRY_ID start afresh with the other configuration fields.
const bool registered = engine::ProcessState::add([] { packageName.reset(); });
}  // namespace

// Reads the device settings on first use and keeps the result until the process state is reset.
// The reset destroys the string, so don't hold the returned reference across it.
const std::string& AGameUtils::PACKAGE_NAME() {
    if (!packageName) packageName = platform::Device::settings().packageIdentifier;
    return *packageName;
}

// Uses FLURRY_ID as it stands at the call, so set it first.
void AGameUtils::initAnalytics() { platform::FlurryAnalytics::start(FLURRY_ID, FLURRY_ID); }

void AGameUtils::LogAnalyticEvent(std::string_view eventMessage) {
    if (engine::Application::platform() == engine::PlatformKind::Android) {
        platform::FlurryAnalytics::logEvent(eventMessage);
    }
}

void AGameUtils::rateUsLink() { platform::Device::openUrl("market://details?id=" + PACKAGE_NAME()); }

void AGameUtils::moreAppsLink() { platform::Device::openUrl("market://search?q=pub:" + MORE_APPS_DN); }

void AGameUtils::SendFeedbackMail() {
    // Without a plugin instance the request is dropped silently.
    if (auto* plugin = platform::EmailCompose::instance(platform::EmailCompose::activityClassName())) {
        plugin->sendEmail(PRODUCT_NAME, PACKAGE_NAME(), EMAIL_VERSION, EMAIL_ID);
    }
}
