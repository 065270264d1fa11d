// Configuration documents as the tool reads them, and a private run of the SDK's parser.
//
// A document is plain XML or an encrypted text (detected: plain XML starts with "<" after
// blanks and an optional byte-order mark). ParserRun gives one run of the parser its own
// persistent folder, store and device profile, so the tool leaves nothing behind, and hands the
// documents over as the boot does: the first as the local configuration (temp_parsingxml), each
// later one as a downloaded document (init, which decrypts it with the build's pass phrase).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application.h"
#include "engine/result.h"

namespace qrtcfg {

// Options shared by the commands that run the parser.
struct RunOptions {
    std::string passPhrase;  // of encrypted inputs
    engine::PlatformKind platform = engine::PlatformKind::Android;
    std::vector<std::string> installed;  // packages on the device
};

struct Document {
    std::string name;   // as given on the command line
    std::string plain;  // the XML text; "" when it does not decrypt
    bool encrypted = false;
    std::string undecryptable;  // why the text does not decrypt; empty when it does
};

bool looksEncrypted(std::string_view text);
// The text without surrounding ASCII white space (a trailing line feed in an edited file).
std::string_view trimmed(std::string_view text);

// Reads and, when encrypted, decrypts a document; the error names the file.
engine::Result<Document> loadDocument(std::string_view name, std::string_view passPhrase);
// As loadDocument, but a text that does not decrypt is kept (plain "", the reason in
// undecryptable): a downloaded document that the SDK decrypts to "", as the boot hands it over.
engine::Result<Document> loadDownload(std::string_view name, std::string_view passPhrase);

class ParserRun {
public:
    // Fails when no private folder can be made.
    static engine::Result<std::unique_ptr<ParserRun>> start(const RunOptions& options);
    ~ParserRun();
    ParserRun(const ParserRun&) = delete;
    ParserRun& operator=(const ParserRun&) = delete;

    // Hands the next document to the SDK; the parser's verdict (the boot ignores it).
    engine::Status feed(const Document& document);

private:
    explicit ParserRun(std::filesystem::path folder);

    std::filesystem::path folder_;
    int fed_ = 0;
};

}  // namespace qrtcfg
