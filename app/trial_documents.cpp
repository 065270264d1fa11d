/*
 * Checks a server address given as text, and tells the player on standard error what a folder of
 * configuration documents holds before a run. The folder check walks the account and game
 * documents in boot order, looks at the first bytes of each one present, and collects their paths
 * as arguments for the lint tool. That tool then runs as a child process whose output is read
 * through a pipe and filtered line by line. Findings are only printed: nothing is returned to the
 * caller, so they cannot stop the run.
 */
#include "app/trial_documents.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/demo_server.h"

extern char** environ;

namespace app {

namespace {

// Only `text` is lowered, so `prefix` must already be lower case. The size test comes first
// because std::equal reads as many characters of `text` as `prefix` has.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// A document is plain when it starts with "<" after blanks and an optional byte-order mark.
bool isPlainXml(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string start(64, '\0');
    in.read(start.data(), std::streamsize(start.size()));
    // Cut to what was really read: a file shorter than 64 bytes leaves no padding, and one that
    // cannot be opened gives an empty text, hence false.
    start.resize(std::size_t(in.gcount()));
    std::string_view text = start;
    // On a text of blanks only the search gives npos; std::min turns that into the full size,
    // leaving an empty view.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text.starts_with('<');
}

// Runs `program` with `args` and waits for it; each line of its standard output for which `keep`
// is true goes to standard error, and its standard error passes through. False after saying why
// when it cannot be started.
bool runFiltered(const std::filesystem::path& program, const std::vector<std::string>& args,
                 bool (*keep)(std::string_view line)) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers reach into the strings of `words`, so `words` must not grow or change until
    // the spawn is done. The list ends with the null that argv requires.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    // Close-on-exec keeps the child from inheriting the pipe's own descriptors; the copy that dup2
    // puts on its standard output does not carry the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "stunt: cannot check the documents: %s\n", std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::fflush(stderr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, so the message below is built
    // from `error`.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading: while it stayed open, the loop below
    // would never see end of file.
    close(pipeEnds[1]);
    if (error != 0) {
        close(pipeEnds[0]);
        std::fprintf(stderr, "stunt: cannot run %s to check the documents: %s\n", argv[0], std::strerror(error));
        return false;
    }
    std::FILE* output = fdopen(pipeEnds[0], "r");
    std::string line;
    // Reading to the end comes before waitpid, since a child with much to say would block on a
    // full pipe and never exit.
    for (int c; output && (c = std::fgetc(output)) != EOF;) {
        line += char(c);
        if (c != '\n') continue;
        if (keep(line)) std::fputs(line.c_str(), stderr);
        line.clear();
    }
    // A last line without a newline is still judged, and gets the newline added.
    if (!line.empty() && keep(line)) std::fprintf(stderr, "%s\n", line.c_str());
    if (output) std::fclose(output);
    int status = 0;
    // A signal can interrupt the wait, so it is repeated on EINTR. The exit status is collected
    // but not passed on: true means the tool was started, not that it found nothing.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

// The configuration tool is built beside the game.
std::filesystem::path configurationTool() {
    std::error_code error;
    const auto executable = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::filesystem::path("qrtcfg") : executable.parent_path() / "qrtcfg";
}

}  // namespace

engine::Result<std::string> serverAddress(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithNoCase(url, scheme)) rest = url.substr(scheme.size());
    // A null pointer means neither scheme matched. A bare scheme with nothing after it gives an
    // empty but non-null view, and is refused below for its empty host.
    if (rest.data() == nullptr)
        return engine::fail("--server needs an http:// or https:// address, not '" + std::string(url) + "'");
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, bytes above 0x7f could be negative where char is signed and would be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f || c == '?' || c == '#' || c == '\\';
    });
    // The host keeps its port: from "host:80/a" it is "host:80". An "@" is therefore refused here,
    // but not later in the path.
    const std::string_view host = rest.substr(0, rest.find('/'));
    if (!plain || host.empty() || host.find('@') != std::string_view::npos)
        return engine::fail("--server: '" + std::string(url) +
                            "' is not a plain server address (a host, an optional port and path; no blanks, user, "
                            "query or fragment)");
    std::string address(url);
    if (!address.ends_with('/')) address += '/';
    return address;
}

void checkDocumentFolder(const std::filesystem::path& folder, const std::filesystem::path& localConfiguration,
                         engine::PlatformKind platform) {
    // Lint gets its files by position: local configuration, then account, then game document.
    std::vector<std::string> lintArgs{"lint", "--platform",
                                      platform == engine::PlatformKind::Android ? "android" : "desktop",
                                      localConfiguration.string()};
    for (const char* name : {demo::kAccountDocument, demo::kGameDocument}) {
        const std::filesystem::path file = folder / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            std::fprintf(stderr, "stunt: %s: missing; the server answers its download with 404 Not Found\n",
                         file.string().c_str());
            // The boot asks for the game document only once an account document has come; lint
            // would read it in the account document's place.
            if (std::string_view(name) == demo::kAccountDocument) {
                std::fprintf(stderr,
                             "stunt: %s: not checked: without the account document the boot never asks for it\n",
                             (folder / demo::kGameDocument).string().c_str());
                break;
            }
            // Only a missing game document gets here; lint then runs on the local configuration
            // and the account document.
            continue;
        }
        if (isPlainXml(file))
            std::fprintf(stderr,
                         "stunt: %s: plain XML; served encrypted, as \"qrtcfg encrypt\" writes it for the server\n",
                         file.string().c_str());
        lintArgs.push_back(file.string());
    }
    std::fprintf(stderr, "stunt: checking %s with \"qrtcfg lint\" before the run (its notes left out)\n",
                 folder.string().c_str());
    // Notes say how each element is read; the warnings and errors are what the run may go wrong on.
    runFiltered(configurationTool(), lintArgs,
                [](std::string_view line) { return line.find(": note: ") == std::string_view::npos; });
}

}  // namespace app
