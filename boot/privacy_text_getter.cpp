#include "boot/privacy_text_getter.h"

#include "boot/asset_files.h"
#include "engine/process_state.h"
#include "sdk/a_game_utils.h"
#include "sdk/string_cipher.h"

std::string PrivacyTextGetter::privacy_Content;

namespace {
const bool registered = engine::ProcessState::add([] { PrivacyTextGetter::privacy_Content.clear(); });
}

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = boot::assetPath("UserContent.txt");
    imagePath = boot::assetAddress("UserSplash.jpg");
    startRoutine(loadContent());
}

engine::Routine PrivacyTextGetter::loadContent() {
    auto encrypted = std::make_shared<std::optional<std::string>>();
    co_await boot::readAssetText("UserContent.txt", encrypted);
    if (!*encrypted) co_return;
    privacy_Content = StringCipher::Decrypt(**encrypted, AGameUtils::Cipher_Passwords);
    co_await boot::loadPicture(imagePath, G_loadingsplash, false);
}
