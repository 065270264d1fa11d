// PrivacyTextGetter: on the boot screen, once the local configuration has been read, loads the
// decrypted privacy text (kept for the privacy panels) and shows the user splash picture.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class PrivacyTextGetter : public engine::Behaviour {
public:
    // The decrypted privacy text; "" until loaded.
    static std::string privacy_Content;

    std::string filePath;
    std::string imagePath;
    engine::Ref<engine::Object> G_loadingsplash;  // carries the image that shows the splash

    // Reads and decrypts "UserContent.txt", then loads "UserSplash.jpg" into G_loadingsplash.
    void onloadprivacycontent();

private:
    engine::Routine loadContent();
};
