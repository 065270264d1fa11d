/*
 * Loads the privacy text and then the splash picture, one after the other in a single routine.
 */
#include "boot/privacy_text_getter.h"

#include "boot/asset_files.h"
#include "engine/process_state.h"

std::string PrivacyTextGetter::privacy_Content;

namespace {
const bool registered = engine::ProcessState::add([] { PrivacyTextGetter::privacy_Content.clear(); });
}

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = boot::assetPath("UserContent.txt");
    // Set before the routine starts, because loadContent reads it.
    imagePath = boot::assetAddress("UserSplash.jpg");
    startRoutine(loadContent());
}

engine::Routine PrivacyTextGetter::loadContent() {
    auto text = std::make_shared<std::optional<std::string>>();
    co_await boot::readEncryptedAssetText("UserContent.txt", text);
    // Ends the whole routine, so without a text the picture is not loaded either.
    if (!*text) co_return;
    privacy_Content = **text;
    co_await boot::loadPicture(imagePath, G_loadingsplash, nullptr);
}
