/*
 * Fills a screen's labels with the privacy text, which a routine reads and two static fields share
 * between instances. On start, the scene index and the check flag decide between reading, reusing
 * and doing nothing. The button handlers are separate from the text and act only while an ad
 * controller exists.
 */
#include "boot/privacy_policy_ui_text.h"

#include <memory>
#include <optional>

#include "boot/ads_consent_first_controller.h"
#include "boot/asset_files.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/scene.h"
#include "mediation/ads_main_manager_controller.h"

std::string Privacy_PolicyUIText::result;
bool Privacy_PolicyUIText::check = false;

namespace {
const bool registered = engine::ProcessState::add([] {
    Privacy_PolicyUIText::result.clear();
    Privacy_PolicyUIText::check = false;
});

constexpr int kConsentScene = 0;
}  // namespace

void Privacy_PolicyUIText::start() {
    // The consent scene returns in either case, so its labels stay untouched when the flag is set
    // or the stored consent is not 0.
    if (object().scene().buildIndex() == kConsentScene) {
        if (!check && engine::Prefs::getInt(AdsConsentFirstController::kConsentKey) == 0) {
            check = true;
            onloadprivacycontent();
        }
        return;
    }
    if (check) {
        loadtext_to_ui();
    } else {
        check = true;
        onloadprivacycontent();
    }
}

void Privacy_PolicyUIText::onloadprivacycontent() {
    filePath = boot::assetPath("UserContent.txt");
    startRoutine(loadContent());
}

engine::Routine Privacy_PolicyUIText::loadContent() {
    auto text = std::make_shared<std::optional<std::string>>();
    co_await boot::readEncryptedAssetText("UserContent.txt", text);
    // No value leaves result and the labels as they were, whereas an empty string is stored and
    // shown.
    if (!*text) co_return;
    result = **text;
    loadtext_to_ui();
}

void Privacy_PolicyUIText::loadtext_to_ui() {
    for (const auto& label : privacyUI)
        if (label) label->text = result;
}

void Privacy_PolicyUIText::OnPrivacyClick() {
    engine::Log::write("cliked");
    if (auto* controller = AdsMainManagerController::instance) {
        controller->hide_Banner();
        controller->hide_Banner();
    }
}

void Privacy_PolicyUIText::PrivacyEnd() {
    engine::Log::write("PrivacyEnd");
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->Load_Banner_Ad();
}
