// Files named on a command line, as a user may get them wrong: the game and the config tool read
// only a regular file within a size limit, and anything else stops them at once with one line
// naming the file and exit status 2, never an abort or a wait that does not end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_test.h"

namespace {

// The limits the programs keep: a play script, a settings file, a configuration document.
constexpr std::uintmax_t kScriptLimit = 16u << 20;
constexpr std::uintmax_t kSettingsLimit = 1u << 20;
constexpr std::uintmax_t kDocumentLimit = 32u << 20;

class CommandLineFilesTest : public testing_support::ProgramTest {
protected:
    // Runs the program under a time limit: a program that never returns fails the test as status 124.
    testing_support::ProgramOutcome runBounded(const std::string& program, std::vector<std::string> args) const {
        args.insert(args.begin(), {"60", program});
        return run("timeout", args);
    }
    std::string data() const { return (folder() / "data").string(); }
    // A file of `bytes` zero bytes (sparse: it takes no room on the disk).
    std::string largeFile(const std::string& name, std::uintmax_t bytes) const {
        const std::filesystem::path file = folder() / name;
        std::ofstream{file};
        std::filesystem::resize_file(file, bytes);
        return file.string();
    }
};

TEST_F(CommandLineFilesTest, OnlyARegularFileWithinItsLimitIsRead) {
    const std::string fifo = (folder() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string subfolder = (folder() / "folder").string();
    std::filesystem::create_directory(subfolder);

    struct Use {
        const char* what;
        std::string program;
        std::vector<std::string> before;  // the arguments before the file
        std::vector<std::string> after;
        std::uintmax_t limit;
    };
    const Use uses[] = {
        {"a script",
         STUNT_PATH,
         {"--headless", "--offline", "--data", data(), "--script"},
         {"--seconds", "1"},
         kScriptLimit},
        {"a settings file",
         STUNT_PATH,
         {"--headless", "--offline", "--data", data(), "--settings"},
         {"--seconds", "1"},
         kSettingsLimit},
        {"a text to decrypt", QRTCFG_PATH, {"decrypt"}, {}, kDocumentLimit},
        {"a document to parse", QRTCFG_PATH, {"parse"}, {}, kDocumentLimit},
        {"a document to lint", QRTCFG_PATH, {"lint"}, {}, kDocumentLimit},
    };
    struct OddFile {
        std::string name;
        std::string reason;
    };
    for (const Use& use : uses) {
        const OddFile odd[] = {
            {subfolder, "not a regular file (a folder)"},
            {"/dev/zero", "not a regular file (a device)"},
            {fifo, "not a regular file (a FIFO)"},
            {"/proc/self/mem", "cannot read"},
            {(folder() / "missing.txt").string(), "cannot open: No such file or directory"},
            {largeFile("large.txt", use.limit + 1), "too large (the limit is " + std::to_string(use.limit) + " bytes)"},
        };
        for (const OddFile& file : odd) {
            SCOPED_TRACE(std::string(use.what) + ": " + file.name);
            std::vector<std::string> args = use.before;
            args.push_back(file.name);
            args.insert(args.end(), use.after.begin(), use.after.end());
            const testing_support::ProgramOutcome o = runBounded(use.program, args);
            EXPECT_EQ(o.status, 2) << o.err;
            EXPECT_NE(o.err.find(file.name + ": " + file.reason), std::string::npos) << o.err;
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
        }
    }
}

// A file at its limit is still read: the game plays a script of comments that long.
TEST_F(CommandLineFilesTest, AScriptAtItsLimitIsRead) {
    const std::filesystem::path script = folder() / "comments.txt";
    std::string text(kScriptLimit, '#');
    for (std::size_t i = 79; i < text.size(); i += 80) text[i] = '\n';
    std::ofstream(script, std::ios::binary) << text;
    const testing_support::ProgramOutcome o =
        runBounded(STUNT_PATH, {"--headless", "--offline", "--data", data(), "--script", script.string(), "--seconds",
                                "0.5", "--trace", "scene"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\tscene\tload 0 "), std::string::npos) << o.out;
}

TEST_F(CommandLineFilesTest, AMissingAssetFolderStopsTheGameWithItsName) {
    const std::string missing = (folder() / "no-such-mod").string();
    const testing_support::ProgramOutcome o =
        runBounded(STUNT_PATH, {"--headless", "--data", data(), "--assets", missing, "--seconds", "5"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "") << "nothing ran";
    EXPECT_EQ(o.err, "stunt: the asset folder " + missing + " is missing or not a folder\n");
}

}  // namespace
