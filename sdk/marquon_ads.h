// MarquonAds: the static facade of the ad SDK.
//
// It holds the download state, every feature flag and cross-promotion list parsed from the
// configuration documents, the network order table `ni`, and the SDK's utility operations.
// Everything is static, lives for the process (reset at each launch) and runs on the main thread.
//
// The boot hands documents to the parser through two entry points:
//
//     MarquonAds::temp_parsingxml(StringCipher::Decrypt(localFile, AGameUtils::Cipher_Passwords));
//     MarquonAds::init(downloadedText);   // decrypts, then parses once per account document
//
// The parse (getIDs) reads different attributes per document kind (sdk/document_kind.h) and
// advances the kind. The parsing operations return a Status for tools and tests: an error
// means the document was rejected (the error is in the log too); the boot ignores it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/result.h"
#include "sdk/incentivized_callback.h"
#include "sdk/native_inster_ad_order.h"

class NetworkHandler;

class MarquonAds {
public:
    // ---- Configuration and download (sdk/marquon_ads_download.cpp) --------------------------
    static const std::string QRT_SDK_Version;  // written to the log at every configuration
    static constexpr int ScreenOrientation_Landscape = 1;
    static constexpr int ScreenOrientation_Portrait = 2;
    static int Current_ScreenOrientation;           // orientation given to the last setConfig
    static std::optional<std::string> packageName;  // given to the last setConfig; read by nothing

    // Configures the SDK and starts the fetch of the document the kind asks for (the account
    // document for AGlobal, the online game document for Global). With no network the SDK halts:
    // isadIDS_loadcounter becomes 1 and later results are ignored.
    static void setConfig(bool debugMode, std::string mpackageName, std::string AppName, std::string AppBundleVersion,
                          std::shared_ptr<NetworkHandler> networkHandObj, int screen_Orientation);
    // Does nothing: documents are only ever read from the network.
    static void readDataLocally() {}

    // ---- Download state -----------------------------------------------------------------
    // Set when the device reported no network at configuration; init and setDataObj then do nothing.
    static bool HaltEverything;
    // Outcome of the last fetch: 0 nothing yet (also set when the account document moves the
    // boot on), 1 failed or halted, 2 a document was received.
    static int isadIDS_loadcounter;
    // Read by the boot before it configures the SDK; cleared by the account document's parse.
    static bool marquonAdsSdk_initialized;
    // The decrypted text last handed to the parser; none until then.
    static std::optional<std::string> dataObj;
    // An account document was already accepted; cleared whenever a document arrives while the
    // kind is Global, so every online game document is parsed.
    static bool isDataRead;
    // Root element of the last document read (null until one was read); owned by xmlDocument.
    static pugi::xml_node xmlObj;
    static pugi::xml_document xmlDocument;

    // ---- Parsed configuration (declared in sdk/config_fields.def) ---------------------------
    // Feature flags, cross-promotion lists and document addresses, each beside its attribute.
    using PackageSlots = std::array<std::string, 10>;
#define STUNT_SDK_FIELD(type, name, initial, table, reading) static inline type name{initial};
#include "sdk/config_fields.def"
    // Network order per placement; the tool reports it on its own, in table order.
    static NativeInsterAdOrder ni;

    // Receiver of the rewarded-user event; not owned, null unless someone registers.
    static IuserInIcentivizedCallback* callbackObj;

    // ---- Parsing ----------------------------------------------------------------------------
    // A fetched text (none when the fetch failed): counts the outcome, then decrypts the text
    // with the build's pass phrase and hands it to setDataObj.
    static engine::Status init(std::optional<std::string> data);
    // Accepts a decrypted downloaded document and parses it, once per account document.
    static engine::Status setDataObj(std::string obj);
    // Parses a decrypted document unconditionally (the local configuration).
    static engine::Status temp_parsingxml(std::string obj);
    // Reads dataObj as XML into xmlObj and runs getIDs. A text that is not well-formed XML is
    // rejected before any field changes.
    static engine::Status ParseJson();
    // Parses every IDs element of xmlObj, then InitializeAllAdNetworks(). Stops at the first
    // missing required attribute, keeping what was read before it.
    static engine::Status getIDs();
    // Replaces the order of placement mp_id with the comma-separated keys (nothing trimmed,
    // empty pieces kept).
    static void setdata_orderstring(int mp_id, std::string_view settempadorderstring);
    // Undoes the configuration's keyless letter shuffle (its own inverse): the inner characters
    // swap in pairs; first (and, for even lengths, last) stay. "" for 4 characters or fewer.
    static std::string decryptID(std::string_view val);

    // ---- Utilities --------------------------------------------------------------------------
    // The install's unique identifier, created and stored under "getUniqueIDs" on first use.
    static std::string getUniqueID();
    // Whether the package is installed; asks the device on Android only, false elsewhere and on
    // any failure.
    static bool isapppresent(std::string_view appname);
    // The product name a URL names: its last path segment up to the last "."; none when the text
    // has no "/" or no ".", or the last segment has no ".".
    static std::optional<std::string> GetProductName(std::string_view getstringname);
    // A uniformly chosen entry of arrpackages[0..8] (never the tenth).
    static std::string getaddsurlpackage();
    // Stores AdIDs::StartAppID under "StartAppID" for the StartApp SDK.
    static void InitializeAllAdNetworks();
    // Calls callbackObj->incentivizeUsers() when set; logs either way. amount is not used.
    static void VideoAdRewardedEvent(int amount);
};
