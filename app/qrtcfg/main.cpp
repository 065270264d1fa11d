// qrtcfg: the configuration tool. Encrypts and decrypts configuration texts, runs configuration
// documents through the ad SDK's parser as the boot does, checks them before deployment, replays
// mediation decisions and previews a first session of the game on a folder of documents.
//
// Exit statuses: 0 success; 1 a text that does not decrypt, a document the parser rejected, or
// (lint) warnings; 2 bad usage, unreadable input or (lint) errors.
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/qrtcfg/arguments.h"
#include "app/qrtcfg/documents.h"
#include "app/qrtcfg/lint.h"
#include "app/qrtcfg/preview.h"
#include "app/qrtcfg/report.h"
#include "app/qrtcfg/simulate.h"
#include "app/qrtcfg/text_files.h"
#include "engine/check.h"
#include "sdk/a_game_utils.h"
#include "sdk/string_cipher.h"

namespace {

// Callers return these through run to main, which hands them to the shell unchanged. lint treats
// them as a scale and returns the highest one its findings call for.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Printed on standard error with status 2 when no command is given, and on standard output with
// status 0 when help is asked for. The names listed here must match the comparisons in run, since
// nothing ties the two together.
constexpr std::string_view kUsageText = R"(usage: qrtcfg <command> [options] [arguments]

Commands:
  encrypt   encrypt a text with the configuration cipher
  decrypt   decrypt a text encrypted with the configuration cipher
  parse     run configuration documents through the ad SDK's parser and print the result as JSON
  lint      check configuration documents before deploying them
  simulate  replay the mediation decisions of a configuration without a device
  preview   run the game headless on a folder of documents and report what a first session met

Run "qrtcfg <command> --help" for the options of a command.
)";

constexpr std::string_view kEncryptHelp = R"(usage: qrtcfg encrypt [--pass P] [IN [OUT]]

Encrypts the text of IN (standard input when absent or "-") and writes the Base64 text to OUT
(standard output when absent or "-"), without a line break. Every run uses a fresh salt and
initialisation vector, so the output differs each time.

  --pass P   pass phrase (default: the build's configuration pass phrase)
)";

constexpr std::string_view kDecryptHelp = R"(usage: qrtcfg decrypt [--pass P] [IN [OUT]]

Decrypts the Base64 text of IN (standard input when absent or "-"; blanks around it are ignored)
and writes the plain text to OUT (standard output when absent or "-"). A text that does not
decrypt is an error (exit status 1) and nothing is written.

  --pass P   pass phrase (default: the build's configuration pass phrase)
)";

// In these raw strings a closing parenthesis directly followed by a double quote ends the literal,
// so help text must not contain that pair. The text ends with its own line break, which is why the
// printing code adds none.
constexpr std::string_view kParseHelp =
    R"(usage: qrtcfg parse [--pass P] [--platform android|desktop] [--installed PKG]... DOC...

Runs the documents through the ad SDK as the boot does: the first as the local configuration,
each later one as a downloaded document (the account document, then the online game
document). Each DOC is plain XML or an encrypted text (detected); "-" reads standard input.
Prints one JSON object: xmltype, isadIDS_loadcounter, AdIDs, MarquonAds, AGameUtils, ni, and
the log lines and analytics events written on the way.

  --pass P           pass phrase of encrypted documents (default: the build's)
  --platform KIND    the device the parser believes it runs on (default: android)
  --installed PKG    a package installed on the device (repeatable; android only)

A downloaded document that does not decrypt goes to the SDK all the same, which decrypts it to
"" and rejects it, as it does when a server sends garbage.

Exit status: 0 every document was parsed, 1 the parser rejected a document (the JSON shows
what it kept), 2 bad usage, a document that cannot be read, or a local configuration (the
first DOC) that does not decrypt.
)";

constexpr std::string_view kLintHelp =
    R"(usage: qrtcfg lint [--pass P] [--platform android|desktop] [--installed PKG]... [--served DIR] DOC...

Runs the documents as "qrtcfg parse" does and checks each IDs element under the document kind
the parser reads it as. Reports, as FILE:LINE:COLUMN: error|warning|note: message (the line
and column of the IDs element a finding is about; FILE: alone for the whole document),
  errors    documents that cannot be read, decrypted or parsed; documents that are not
            well-formed XML (as FILE:LINE:COLUMN, the place where the document stops being
            XML, such as a bare "&" in a URL); missing required attributes
  warnings  attributes no document kind reads; network keys a dispatcher does not recognise
            (blanks, empty names, "unity" in an interstitial order); flags whose text reads
            differently from true/false (1, yes, not); candidate URLs without a product name;
            identifiers of the wrong shape; with --served, addresses on the demo server
            (http://127.0.0.1:8642/...) that name a file it does not serve
  notes     how each element is read, and attributes its kind ignores

  --pass P, --platform KIND, --installed PKG   as for "qrtcfg parse"
  --served DIR       the folder the demo server serves (the build's assets/server)

Exit status: 0 clean (notes only), 1 warnings, 2 errors or bad usage.
)";

using qrtcfg::UsageError;

// What parseArguments hands to a command. Fields an option was not given for keep their defaults,
// so a command can read them without asking which options it accepts.
struct Arguments {
    qrtcfg::RunOptions options;
    // Stays empty without --served, and lintDocuments then gets no folder to compare demo server
    // addresses with.
    std::filesystem::path served;  // lint's --served
    // IN and OUT for the cipher commands, the documents in boot order for parse and lint.
    std::vector<std::string> positional;
    // Commands test this before they check the positional arguments, so "parse --help" prints its
    // help instead of complaining that no document was named.
    bool help = false;
};

// Which options a command takes beyond --pass.
enum class Options { PassOnly, Parser, Lint };

// Reads "--pass P", "--pass=P", for the parser commands --platform and --installed, and for lint
// also --served.
Arguments parseArguments(const std::vector<std::string>& args, Options options) {
    Arguments parsed;
    // The default goes in before the command line is read, so that a pass phrase given there can
    // replace it.
    parsed.options.passPhrase = AGameUtils::Cipher_Passwords;
    std::vector<std::string_view> known{"--pass"};
    // The option sets are nested: PassOnly accepts --pass, Parser adds --platform and --installed,
    // and Lint has those three plus --served. Testing for "not PassOnly" is what gives Lint the
    // parser options too.
    if (options != Options::PassOnly) known.insert(known.end(), {"--platform", "--installed"});
    if (options == Options::Lint) known.push_back("--served");
    qrtcfg::CommandLine line =
        qrtcfg::readCommandLine(args, known, [&](const std::string& name, const std::string& value) {
            // The folder belongs to lint and is kept beside the run options; the other accepted
            // names go to applyRunOption, which gets the same RunOptions each time, so repeated
            // options act on one object.
            if (name == "--served") {
                parsed.served = value;
            } else {
                qrtcfg::applyRunOption(parsed.options, name, value);
            }
        });
    parsed.positional = std::move(line.arguments);
    // Order matters here, because parse takes the first name as the local configuration. With "a"
    // in arguments and "b" in afterDashes the result is a, b, and a is the local one.
    parsed.positional.insert(parsed.positional.end(), line.afterDashes.begin(), line.afterDashes.end());
    parsed.help = line.help;
    return parsed;
}

// Returns the status it was given, so a caller can report and leave in one statement. Messages go
// to standard error to keep standard output for results such as the JSON of parse.
int fail(std::string_view message, int status) {
    std::cerr << "qrtcfg: " << message << '\n';
    return status;
}

int runCipher(const std::vector<std::string>& args, bool encrypt) {
    Arguments a = parseArguments(args, Options::PassOnly);
    if (a.help) {
        std::cout << (encrypt ? kEncryptHelp : kDecryptHelp);
        return kOk;
    }
    if (a.positional.size() > 2) throw UsageError("too many arguments");
    // A missing name becomes "-", the same as if it had been typed. With the single argument
    // "a.txt", in is "a.txt" and out is "-".
    const std::string in = a.positional.empty() ? "-" : a.positional[0];
    const std::string out = a.positional.size() < 2 ? "-" : a.positional[1];
    engine::Result<std::string> text = qrtcfg::readInput(in);
    if (!text) return fail(text.error(), kUsage);

    // The whole result is built before writeOutput is called, so a text that does not decrypt
    // returns early and leaves OUT untouched.
    std::string result;
    if (encrypt) {
        result = StringCipher::Encrypt(*text, a.options.passPhrase);
    } else {
        // Blanks are trimmed for decryption, where a line break after the Base64 text carries no
        // meaning. Encryption gets the text untrimmed, because there blanks are part of the
        // content.
        engine::Result<std::string> plain = StringCipher::tryDecrypt(qrtcfg::trimmed(*text), a.options.passPhrase);
        if (!plain) return fail(qrtcfg::displayName(in, false) + ": does not decrypt: " + plain.error(), kFailed);
        result = std::move(*plain);
    }
    if (engine::Status written = qrtcfg::writeOutput(out, result); !written) return fail(written.error(), kUsage);
    return kOk;
}

int runParse(const std::vector<std::string>& args) {
    Arguments a = parseArguments(args, Options::Parser);
    if (a.help) {
        std::cout << kParseHelp;
        return kOk;
    }
    if (a.positional.empty()) throw UsageError("parse needs at least one document");
    // Read everything first: a bad input stops the run before the parser sees anything.
    // A download that does not decrypt still goes to the SDK, as the boot sends it.
    std::vector<qrtcfg::Document> documents;
    for (const std::string& name : a.positional) {
        // documents is still empty only on the first pass, since each pass ends with a push_back.
        // For three names the loaders are loadDocument, loadDownload, loadDownload, so an
        // undecryptable text stops the run only in first place.
        engine::Result<qrtcfg::Document> document = documents.empty()
                                                        ? qrtcfg::loadDocument(name, a.options.passPhrase)
                                                        : qrtcfg::loadDownload(name, a.options.passPhrase);
        if (!document) return fail(document.error(), kUsage);
        documents.push_back(std::move(*document));
    }
    auto run = qrtcfg::ParserRun::start(a.options);
    if (!run) return fail(run.error(), kUsage);
    int status = kOk;
    for (const qrtcfg::Document& document : documents) {
        // This is a notice and leaves status alone; the exit status depends on whether feed
        // accepts the document.
        if (!document.undecryptable.empty()) {
            std::cerr << "qrtcfg: " << qrtcfg::displayName(document.name, false)
                      << ": does not decrypt: " << document.undecryptable << "; the SDK reads it as \"\"\n";
        }
        // A rejection does not end the loop. If the second of three documents is rejected, the
        // third is still fed, the JSON is still printed and the status stays 1.
        if (engine::Status parsed = (*run)->feed(document); !parsed) {
            std::cerr << "qrtcfg: " << qrtcfg::displayName(document.name, false) << ": " << parsed.error() << '\n';
            status = kFailed;
        }
    }
    // parseReport receives neither the run nor the documents, so it reports state the feeding left
    // behind and has to come after the loop.
    std::cout << qrtcfg::parseReport().dump(2) << '\n';
    return status;
}

int runLint(const std::vector<std::string>& args) {
    Arguments a = parseArguments(args, Options::Lint);
    if (a.help) {
        std::cout << kLintHelp;
        return kOk;
    }
    if (a.positional.empty()) throw UsageError("lint needs at least one document");
    int errors = 0;
    int warnings = 0;
    for (const qrtcfg::Finding& finding : qrtcfg::lintDocuments(a.positional, a.options, a.served)) {
        // A bad input goes to standard error without the finding layout, but it is still counted
        // below and so affects the totals and the exit status.
        if (finding.badInput) {
            std::cerr << "qrtcfg: " << finding.message << '\n';
        } else {
            qrtcfg::printFinding(std::cout, finding);
        }
        // Each comparison adds 1 or 0, and notes add to neither total. One error and two warnings
        // print "1 error, 2 warnings" and give status 2.
        errors += finding.severity == qrtcfg::Severity::Error;
        warnings += finding.severity == qrtcfg::Severity::Warning;
    }
    std::cout << errors << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning\n" : " warnings\n");
    // Errors are tested first, so they outrank warnings however many there are.
    return errors > 0 ? kUsage : warnings > 0 ? kFailed : kOk;
}

// Expects the arguments without the program name. The empty check must stay ahead of args[0] and
// begin() + 1, which both need at least one element.
int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << kUsageText;
        return kUsage;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsageText;
        return kOk;
    }
    if (command == "encrypt") return runCipher(rest, true);
    if (command == "decrypt") return runCipher(rest, false);
    if (command == "parse") return runParse(rest);
    if (command == "lint") return runLint(rest);
    // These two commands read their own arguments and choose their own exit status; the streams
    // are passed in so that they do not depend on the global ones.
    if (command == "simulate") return qrtcfg::runSimulate(rest, std::cout, std::cerr);
    if (command == "preview") return qrtcfg::runPreview(rest, std::cout, std::cerr);
    // Thrown rather than returned, so that main adds the hint about --help as it does for other
    // usage errors.
    throw UsageError("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    // A broken internal check becomes an error message, not an abort with a trace.
    engine::setCheckHandler([](std::string_view expression, std::string_view file, int line) {
        // The exception carries its own copy of the text, so it does not depend on the views after
        // unwinding. It reaches the std::exception handler below, which gives status 2.
        throw std::logic_error("internal check failed: " + std::string(expression) + " (" + std::string(file) + ":" +
                               std::to_string(line) + ")");
    });
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        // Handlers are tried in order, so this one stays ahead of the general one; behind it, a
        // UsageError derived from std::exception would lose the usage hint.
        std::cerr << "qrtcfg: " << error.what() << "\n(run \"qrtcfg --help\" for usage)\n";
        return kUsage;
    } catch (const std::exception& error) {
        return fail(error.what(), kUsage);
    }
}
