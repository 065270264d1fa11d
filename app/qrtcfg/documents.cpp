/*
 * Loads configuration documents, decrypting where needed, and sets up the surroundings in which
 * the SDK parser reads them. loadDownload does the reading, and loadDocument turns its kept
 * decryption failure into an error. ParserRun::start must succeed before feed, and it sets files,
 * store, log, device and document kind through static calls, so that state belongs to the process
 * and not to the object.
 */
#include "app/qrtcfg/documents.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/qrtcfg/text_files.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/device.h"
#include "sdk/a_game_utils.h"
#include "sdk/document_kind.h"
#include "sdk/marquon_ads.h"
#include "sdk/string_cipher.h"

namespace qrtcfg {

namespace {
constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// mkdtemp replaces the X characters in place, so it needs a writable string. An empty path means
// failure, with the reason in errno for start to report.
std::filesystem::path makePrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrtcfg-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}
}  // namespace

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For " \n<a/>\n" the first non-blank is at 2 and the last at 5, so the length is 5 - 2 + 1 =
    // 4.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool looksEncrypted(std::string_view text) {
    std::string_view start = trimmed(text);
    // Blanks may stand on both sides of the mark, hence the second trim. An empty text counts as
    // encrypted.
    if (start.starts_with(kByteOrderMark)) start = trimmed(start.substr(kByteOrderMark.size()));
    return !start.starts_with('<');
}

engine::Result<Document> loadDownload(std::string_view name, std::string_view passPhrase) {
    engine::Result<std::string> text = readInput(name);
    if (!text) return engine::fail(text.error());
    Document document;
    document.name = std::string(name);
    document.plain = std::move(*text);
    if (looksEncrypted(document.plain)) {
        engine::Result<std::string> plain = StringCipher::tryDecrypt(trimmed(document.plain), passPhrase);
        document.encrypted = true;
        document.plain = plain ? std::move(*plain) : std::string();
        if (!plain) document.undecryptable = plain.error();
    }
    return document;
}

engine::Result<Document> loadDocument(std::string_view name, std::string_view passPhrase) {
    engine::Result<Document> document = loadDownload(name, passPhrase);
    if (document && !document->undecryptable.empty()) {
        return engine::fail(displayName(name, false) + ": not XML and " + document->undecryptable);
    }
    return document;
}

engine::Result<std::unique_ptr<ParserRun>> ParserRun::start(const RunOptions& options) {
    std::filesystem::path folder = makePrivateFolder();
    if (folder.empty()) return engine::fail("cannot create a temporary folder: " + std::string(std::strerror(errno)));
    // From here on the destructor removes the folder, also when opening the store fails below.
    std::unique_ptr<ParserRun> run(new ParserRun(std::move(folder)));
    engine::Files::configure({.assetFolder = run->folder_, .dataFolder = run->folder_});
    if (engine::Status opened = engine::Prefs::open(run->folder_ / "prefs.sqlite3"); !opened) {
        return engine::fail("cannot open a temporary store: " + opened.error());
    }
    engine::Log::clearCaptured();
    engine::Log::setCapturing(true);
    platform::DeviceSettings device;
    device.platform = options.platform;
    device.installedPackages = options.installed;
    platform::Device::configure(device);
    // As the boot controller does when it is created on the first boot of a process.
    sdk::DocumentKind::xmltype = XML::Local;
    return run;
}

ParserRun::ParserRun(std::filesystem::path folder) : folder_(std::move(folder)) {}

ParserRun::~ParserRun() {
    // The store closes first because its database lies in the folder. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    engine::Prefs::close();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

engine::Status ParserRun::feed(const Document& document) {
    // The old value of fed_ is compared, so only the first call takes this path, and it counts
    // even if the parser rejects the document.
    if (fed_++ == 0) return MarquonAds::temp_parsingxml(document.plain);
    // Downloaded documents arrive encrypted with the build's pass phrase; init decrypts them. One
    // that does not decrypt has plain "", which is what the cipher makes of it in the game.
    return MarquonAds::init(StringCipher::Encrypt(document.plain, AGameUtils::Cipher_Passwords));
}

}  // namespace qrtcfg
