/*
 * Tests file access through an asset folder that is read and a data folder that is also written,
 * using real files in a scratch folder. The configured folders and the data folder's lock are
 * process-wide state, so the fixture resets it around each test. Names are resolved inside their
 * folder and refused when they lead out of it, and a write replaces a file whole or leaves the old
 * one. Two tests fork a child to check the lock and atomic replacement between processes.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/process_state.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::Folder;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "assets" / "sub");
        std::ofstream(root / "assets" / "GameIdUserDetails.xml") << "<config/>";
        std::ofstream(root / "assets" / "sub" / "nested.txt") << "deep";
        std::ofstream(root / "secret.txt") << "outside";
        // The old state is dropped before configure, so that the settings made here are the ones
        // the test sees. configure also creates the data folder, which does not exist yet at this
        // point.
        engine::ProcessState::resetAll();
        Files::configure({.assetFolder = root / "assets", .dataFolder = root / "data" / "persistent"});
    }
    void TearDown() override { engine::ProcessState::resetAll(); }

    std::vector<std::string> dataFolderEntries() const {
        std::vector<std::string> names;
        for (auto& entry : fs::directory_iterator(root / "data" / "persistent"))
            names.push_back(entry.path().filename());
        return names;
    }

    // Has to stay above root, which is a reference to the path inside it: members are initialised
    // in the order they are declared.
    testing_support::ScratchFolder scratch{"files"};
    const fs::path& root = scratch.path();
};

TEST_F(FilesTest, FoldersAreAbsoluteAndTheDataFolderIsCreated) {
    EXPECT_TRUE(fs::is_directory(root / "data" / "persistent"));
    EXPECT_EQ(Files::folder(Folder::Assets), root / "assets");
    EXPECT_EQ(Files::folder(Folder::Data), root / "data" / "persistent");

    Files::configure({.assetFolder = "relative/assets", .dataFolder = root / "d" / "." / "x" / ".." / "y"});
    EXPECT_TRUE(Files::folder(Folder::Assets).is_absolute());
    EXPECT_EQ(Files::folder(Folder::Data), root / "d" / "y");
    EXPECT_TRUE(fs::is_directory(root / "d" / "y"));

    engine::ProcessState::resetAll();
    EXPECT_EQ(Files::settings().dataFolder, engine::FileSettings{}.dataFolder);
}

TEST_F(FilesTest, AssetsAreReadAndNeverWritten) {
    EXPECT_TRUE(Files::exists(Folder::Assets, "GameIdUserDetails.xml"));
    EXPECT_TRUE(Files::exists(Folder::Assets, "sub/nested.txt"));
    EXPECT_FALSE(Files::exists(Folder::Assets, "sub"));  // a folder is not a file
    EXPECT_FALSE(Files::exists(Folder::Data, "GameIdUserDetails.xml"));
    EXPECT_EQ(*Files::readText(Folder::Assets, "GameIdUserDetails.xml"), "<config/>");
    EXPECT_EQ(*Files::readText(Folder::Assets, "sub/nested.txt"), "deep");

    auto missing = Files::readBytes(Folder::Assets, "nope.png");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("nope.png"), std::string::npos);
    EXPECT_FALSE(Files::readText(Folder::Assets, "sub"));

    // Writing names the data folder only: the same name lands there, the asset stays.
    ASSERT_TRUE(Files::writeText("GameIdUserDetails.xml", "mine"));
    EXPECT_EQ(*Files::readText(Folder::Assets, "GameIdUserDetails.xml"), "<config/>");
    EXPECT_EQ(*Files::readText(Folder::Data, "GameIdUserDetails.xml"), "mine");
}

TEST_F(FilesTest, BytesAndTextRoundTrip) {
    engine::Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(Files::writeBytes("all.bin", all));
    EXPECT_EQ(*Files::readBytes(Folder::Data, "all.bin"), all);

    ASSERT_TRUE(Files::writeBytes("empty.bin", {}));
    EXPECT_TRUE(Files::exists(Folder::Data, "empty.bin"));
    EXPECT_TRUE(Files::readBytes(Folder::Data, "empty.bin")->empty());

    // The length is given by hand because the text holds a NUL: 4 + 2 + 4 + 1 + 4 = 15 bytes. The
    // last two bytes are not valid UTF-8, so a text decoding or line-end conversion on the way
    // would show.
    const std::string text = std::string("line\r\nzero\0byte", 15) + "\xff\xfe";
    ASSERT_TRUE(Files::writeText("gif/desc.txt", text));  // subfolder created
    EXPECT_EQ(*Files::readText(Folder::Data, "gif/desc.txt"), text);

    ASSERT_TRUE(Files::writeText("all.bin", "replaced"));
    EXPECT_EQ(*Files::readText(Folder::Data, "all.bin"), "replaced");

    ASSERT_TRUE(Files::remove("all.bin"));
    EXPECT_FALSE(Files::exists(Folder::Data, "all.bin"));
    EXPECT_TRUE(Files::remove("all.bin"));  // already gone
}

TEST_F(FilesTest, LinesSplitAtLineFeeds) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A final LF ends the last line and starts no new one: "a\nb\n" gives two lines, a lone LF
    // gives one empty line, and an empty file gives none.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"\n", {""}},
        {"a\n\n\nb", {"a", "", "", "b"}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is text
        {"a\r", {"a\r"}},
        {"a\r\r\n", {"a\r"}},  // one CR removed, the one before the LF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        ASSERT_TRUE(Files::writeText("lines.txt", c.text));
        EXPECT_EQ(*Files::readLines(Folder::Data, "lines.txt"), c.lines);
    }

    const std::vector<std::string> lines = {"first", "", "third with spaces "};
    ASSERT_TRUE(Files::writeLines("out.txt", lines));
    EXPECT_EQ(*Files::readText(Folder::Data, "out.txt"), "first\n\nthird with spaces \n");
    EXPECT_EQ(*Files::readLines(Folder::Data, "out.txt"), lines);
}

// Names come partly from downloaded URLs: none may reach outside its folder.
TEST_F(FilesTest, NamesThatLeaveTheFolderAreRefused) {
    fs::create_directories(root / "data" / "persistent2");
    // The path of persistent2 begins with the data folder's path as text, so a check by plain
    // string prefix would let ../persistent2/x through. The last name has its length spelled out
    // because a C string would end at the NUL, leaving a harmless-looking ok.txt.
    const std::vector<std::string> names = {
        "",
        ".",
        "..",
        "../secret.txt",
        "../../secret.txt",
        "a/../../secret.txt",
        "sub/..",
        "../persistent2/x",
        "/etc/passwd",
        (root / "secret.txt").string(),
        "//secret.txt",
        std::string("ok.txt\0../../secret.txt", 23),
    };
    for (const auto& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_FALSE(Files::resolve(Folder::Data, name));
        EXPECT_FALSE(Files::resolve(Folder::Assets, name));
        EXPECT_FALSE(Files::exists(Folder::Assets, name));
        EXPECT_FALSE(Files::readText(Folder::Assets, name));
        EXPECT_FALSE(Files::readLines(Folder::Data, name));
        EXPECT_FALSE(Files::writeText(name, "overwritten"));
        EXPECT_FALSE(Files::remove(name));
    }
    std::ifstream in(root / "secret.txt");
    std::string secret;
    in >> secret;
    EXPECT_EQ(secret, "outside");
    EXPECT_TRUE(fs::is_empty(root / "data" / "persistent2"));

    // Dots inside names and harmless "./" are fine.
    EXPECT_EQ(*Files::resolve(Folder::Data, "./a..b.png"), root / "data" / "persistent" / "a..b.png");
    EXPECT_EQ(*Files::resolve(Folder::Data, "x/./y"), root / "data" / "persistent" / "x" / "y");
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(Files::writeText("keep.txt", "old"));
    fs::create_directories(root / "data" / "persistent" / "taken");
    std::ofstream(root / "data" / "persistent" / "taken" / "inside") << "x";
    EXPECT_FALSE(Files::writeText("taken", "cannot replace a folder"));
    EXPECT_FALSE(Files::writeText("keep.txt/child", "a file is not a folder"));
    EXPECT_EQ(*Files::readText(Folder::Data, "keep.txt"), "old");
    auto names = dataFolderEntries();
    // Directory order is unspecified, so the names are sorted. The exact list also shows that the
    // two failed writes left no temporary file beside them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keep.txt", "taken"}));
}

// The temporary name does not grow with the real one: names up to the file system's limit work.
TEST_F(FilesTest, NamesUpToTheLongestTheFolderTakesAreWritten) {
    const long longest = pathconf((root / "data" / "persistent").c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 0);
    for (long length : {242L, 243L, longest}) {
        const std::string name(std::size_t(length), 'n');
        ASSERT_TRUE(Files::writeText(name, "long")) << length << " bytes";
        EXPECT_EQ(*Files::readText(Folder::Data, name), "long") << length << " bytes";
        ASSERT_TRUE(Files::remove(name));
    }
    EXPECT_TRUE(dataFolderEntries().empty());
}

// A FIFO, a folder or a device where a file should be fails at once, as a damaged file does.
TEST_F(FilesTest, OnlyRegularFilesAreReadAndNothingBlocks) {
    const fs::path data = root / "data" / "persistent";
    fs::create_directories(data / "gif");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so an unchecked
    // open would hang. zero.bin leads to a device without an end, so reading it to the end would
    // not finish either.
    ASSERT_EQ(mkfifo((data / "gif" / "frame0.png").c_str(), 0644), 0);
    fs::create_directories(data / "folder.txt");
    fs::create_symlink("/dev/zero", data / "zero.bin");
    for (const char* name : {"gif/frame0.png", "folder.txt", "zero.bin"}) {
        auto bytes = Files::readBytes(Folder::Data, name);
        EXPECT_FALSE(bytes) << name;
        EXPECT_FALSE(Files::exists(Folder::Data, name)) << name;
    }
}

// Temporary files a killed writer left are removed when the folder is taken, in every subfolder;
// nothing else is touched.
TEST_F(FilesTest, TakingTheDataFolderSweepsStaleTemporaryFiles) {
    const fs::path data = root / "data" / "persistent";
    fs::create_directories(data / "gif" / "a");
    for (const fs::path& stale : {data / ".write-12-0.tmp", data / "gif" / "a" / ".write-12-ab12-3.tmp"})
        std::ofstream(stale) << "torn";
    // Near misses that have to survive: the first lacks the leading dot, the second lacks the .tmp
    // ending, and the third is an ordinary file.
    for (const fs::path& kept : {data / "write-1.tmp", data / ".write-", data / "gif" / "a" / "frame.png"})
        std::ofstream(kept) << "mine";
    ASSERT_TRUE(Files::lockDataFolder());
    EXPECT_FALSE(fs::exists(data / ".write-12-0.tmp"));
    EXPECT_FALSE(fs::exists(data / "gif" / "a" / ".write-12-ab12-3.tmp"));
    EXPECT_TRUE(fs::exists(data / "write-1.tmp"));
    EXPECT_TRUE(fs::exists(data / ".write-"));
    EXPECT_TRUE(fs::exists(data / "gif" / "a" / "frame.png"));
    ASSERT_TRUE(Files::writeText("gif/a/frame.png", "new"));
    EXPECT_EQ(*Files::readText(Folder::Data, "gif/a/frame.png"), "new");
}

// One process at a time: while one holds the folder, another is refused with a clear reason.
TEST_F(FilesTest, ASecondProcessCannotTakeAHeldDataFolder) {
    ASSERT_TRUE(Files::lockDataFolder());
    int result[2];
    ASSERT_EQ(pipe(result), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(result[0]);
        const engine::Status taken = Files::lockDataFolder();
        const std::string text = taken ? "taken" : taken.error();
        if (write(result[1], text.data(), text.size()) < 0) _exit(3);
        // _exit skips destructors and exit handlers, so the child's copy of the test program stops
        // here and does not go on with the parent's cleanup.
        _exit(0);
    }
    // read returns 0 only when no write end is open any more. The parent closes its own copy
    // first, or the loop below would wait for ever.
    close(result[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(result[0]);
    // The child inherited the parent's descriptors, and a flock lock can live on through such a
    // copy. Waiting for the exit makes sure they are closed before the release is tested below.
    waitpid(child, nullptr, 0);
    EXPECT_NE(text.find("in use by another game"), std::string::npos) << text;

    engine::ProcessState::resetAll();  // a new launch: the lock is released
    Files::configure({.assetFolder = root / "assets", .dataFolder = root / "data" / "persistent"});
    // Opened without O_CREAT, so the lock file must still exist after the release. A flock lock
    // belongs to one opening of the file, so this new one would be refused if the old lock were
    // still held.
    const int fd = ::open((root / "data" / "persistent" / engine::kLockFileName).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
}

// Readers racing a writer, and a writer killed at any moment, see the old content or the new, whole.
TEST_F(FilesTest, ReplacingIsAtomic) {
    // Equal sizes mean that a mixture of old and new shows only in the content. At 1 MiB each, a
    // write that was not atomic would have time to be caught half done.
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 20, 'b');
    ASSERT_TRUE(Files::writeText("picture.png", a));

    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(started[0]);
        char go = 1;
        if (write(started[1], &go, 1) != 1) _exit(3);
        // i starts at 0 and so writes b first, which makes the first replacement a visible change.
        // The loop has no end of its own: the child runs until a write fails or the parent kills
        // it.
        for (int i = 0;; ++i)
            if (!Files::writeText("picture.png", i % 2 ? a : b)) _exit(2);
    }
    close(started[1]);
    char go = 0;
    ASSERT_EQ(read(started[0], &go, 1), 1);
    close(started[0]);

    int changes = 0;
    char last = 'a';
    for (int i = 0; i < 300 && changes < 6; ++i) {
        auto text = Files::readText(Folder::Data, "picture.png");
        ASSERT_TRUE(text) << text.error();
        ASSERT_TRUE(*text == a || *text == b) << "size " << text->size();
        // Counts how often the first letter differs from the previous read. Six changes end the
        // loop early; at least one is required below, as otherwise no replacement would have been
        // seen.
        changes += (*text)[0] != last;
        last = (*text)[0];
    }
    // SIGKILL cannot be caught, so the writer may die in the middle of a write. WIFSIGNALED then
    // tells this death from an exit with code 2 after a failed write.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own: " << status;
    EXPECT_GT(changes, 0);

    auto text = Files::readText(Folder::Data, "picture.png");
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == a || *text == b);
}

}  // namespace
