// AGameUtils: the application's constants (product, package, feedback mail, developer name,
// analytics key, configuration pass phrase) and the store, feedback and analytics operations
// built on them.
//
// The constants are build settings (sdk/build_settings.h). MORE_APPS_DN (developer name of the
// store search; from DN, the build's developer name until then) and FLURRY_ID (analytics key;
// from FlurryID, "" until then) are configuration fields, declared in sdk/config_fields.def.
//
//     AGameUtils::rateUsLink();                       // opens market://details?id=<package>
//     StringCipher::Decrypt(text, AGameUtils::Cipher_Passwords);
#pragma once

#include <string>
#include <string_view>

#include "sdk/build_settings.h"

class AGameUtils {
public:
    static const std::string PRODUCT_NAME;      // also shown by the SDK test panel
    static const std::string EMAIL_VERSION;     // "1.0", sent with the feedback mail
    static const std::string Cipher_Passwords;  // pass phrase of StringCipher, 16 ASCII characters
    static const std::string EMAIL_ID;          // recipient of the feedback mail
#define STUNT_APP_FIELD(name, initial, table, reading) static inline std::string name{initial};
#include "sdk/config_fields.def"

    // The application's own package identifier, read from the platform on first use (and kept
    // for the rest of the process); "" when the platform reports none.
    static const std::string& PACKAGE_NAME();

    // Starts Flurry analytics with FLURRY_ID as both the Android and the iOS key.
    static void initAnalytics();
    // Logs a Flurry event on Android only (the phone platforms); elsewhere nothing.
    static void LogAnalyticEvent(std::string_view eventMessage);
    // Opens "market://details?id=" followed by PACKAGE_NAME().
    static void rateUsLink();
    // Opens "market://search?q=pub:" followed by MORE_APPS_DN.
    static void moreAppsLink();
    // Asks the e-mail compose plug-in for a feedback mail: PRODUCT_NAME, PACKAGE_NAME(),
    // EMAIL_VERSION, EMAIL_ID. Nothing happens when the plug-in is absent.
    static void SendFeedbackMail();
};
