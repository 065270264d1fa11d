// Fuzzes the configuration parser with arbitrary documents, as they come out of decryption: each
// input is read as the local configuration, then as the account document and as the online game
// document, on an Android device (candidate tests ask the package manager) and off it. A
// document may be rejected, never crash; the encrypted form goes through StringCipher first.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/process_state.h"
#include "platform/device.h"
#include "sdk/a_game_utils.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"

namespace {
// The parse writes analytics events to the data folder: keep them out of the working folder, in
// one folder per process that every input starts afresh.
const std::filesystem::path& dataFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stunt-config-fuzz-" + std::to_string(::getpid()));
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ProcessState::resetAll();
    std::filesystem::remove_all(dataFolder());
    engine::Files::configure({.assetFolder = dataFolder(), .dataFolder = dataFolder()});
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (size % 2 == 1) {
        platform::DeviceSettings desktop;
        desktop.platform = engine::PlatformKind::Desktop;
        platform::Device::configure(desktop);
    }
    // Local, then AGlobal (a received account document), then Global.
    MarquonAds::temp_parsingxml(text);
    sdk::DocumentKind::xmltype = XML::AGlobal;
    MarquonAds::isadIDS_loadcounter = 2;
    MarquonAds::setDataObj(text);
    sdk::DocumentKind::xmltype = XML::Global;
    MarquonAds::setDataObj(text);
    // The same bytes as an encrypted text: almost always refused, and refused quietly.
    MarquonAds::init(text);
    (void)StringCipher::Decrypt(text, AGameUtils::Cipher_Passwords);
    return 0;
}
