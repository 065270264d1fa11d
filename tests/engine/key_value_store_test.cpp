#include "engine/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/process_state.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// "k7" and the like: a name and a number, joined by appending (a literal + a temporary string makes
// GCC 12 warn about overlapping copies in optimised builds).
std::string numbered(std::string_view name, int number) { return std::string(name).append(std::to_string(number)); }

class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::resetAll();
        engine::Log::setCapturing(true);
        engine::Log::clearCaptured();
    }
    // Runs before the fixture's members are destroyed, so Prefs lets go of its file while the
    // scratch folder still exists.
    void TearDown() override { engine::ProcessState::resetAll(); }

    // Turns a failed open into a recorded failure and a null pointer, because a fatal ASSERT
    // cannot be used in a function that returns a value. The test keeps running, so a test for
    // which opening is itself in question asserts on the pointer next.
    std::unique_ptr<engine::KeyValueStore> open() {
        auto store = engine::KeyValueStore::open(file);
        if (!store) ADD_FAILURE() << store.error();
        return store ? std::move(*store) : nullptr;
    }

    static void writeFile(const fs::path& path, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the content is on file
        // before a store opens it. Existing content is truncated.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string readFile(const fs::path& path) {
        // A file that cannot be opened reads as an empty string rather than an error.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool logged(const std::string& part) const {
        for (auto& line : engine::Log::captured())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    testing_support::ScratchFolder scratch{"kvstore"};
    // Members are initialised in declaration order: this refers into scratch, and file is built
    // from folder, so the three must stay in this order.
    const fs::path& folder = scratch.path();
    const fs::path file = folder / "prefs.sqlite";
};

TEST_F(KeyValueStoreTest, AbsentKeysReadTheFallback) {
    auto store = open();
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getInt("missing", -7), -7);
    EXPECT_EQ(store->getFloat("missing"), 0.0f);
    EXPECT_EQ(store->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_EQ(store->getString("missing", "dflt"), "dflt");
    EXPECT_FALSE(store->hasKey("missing"));
}

// A key holds one kind at a time; reading it as another kind gives the fallback.
TEST_F(KeyValueStoreTest, KindsAreKeptApartAndTheLastWriteWins) {
    auto store = open();
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would not give an int.
    store->setInt("i", -2147483647 - 1);
    store->setFloat("f", 0.1f);
    // The explicit length keeps the bytes after the NUL; without it the string would be just "a".
    store->setString("s", std::string("a\0b", 3));

    EXPECT_EQ(store->getInt("i", 5), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getFloat("i", 5.0f), 5.0f);
    EXPECT_EQ(store->getString("i", "x"), "x");

    EXPECT_EQ(store->getFloat("f"), 0.1f);  // exact round trip
    EXPECT_EQ(store->getInt("f", 5), 5);
    EXPECT_EQ(store->getString("f", "x"), "x");

    EXPECT_EQ(store->getString("s"), std::string("a\0b", 3));
    EXPECT_EQ(store->getInt("s", 5), 5);
    EXPECT_EQ(store->getFloat("s", 5.0f), 5.0f);

    store->setString("i", "now text");
    EXPECT_EQ(store->getInt("i", 5), 5);
    EXPECT_EQ(store->getString("i"), "now text");

    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->setFloat("inf", -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ cannot check it. SQLite turns a bound NaN into NULL,
    // which makes this the float most easily lost; the fallback of 1 would reveal that.
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.0f)));
    EXPECT_EQ(store->getFloat("inf"), -std::numeric_limits<float>::infinity());
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    auto store = open();
    store->setInt("a", 1);
    store->setString("b", "two");
    store->setFloat("c", 3.0f);
    EXPECT_TRUE(store->hasKey("a"));

    store->deleteKey("a");
    store->deleteKey("never there");
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("a", 9), 9);
    EXPECT_TRUE(store->hasKey("b"));

    store->deleteAll();
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_FALSE(store->hasKey("c"));
    store->setInt("a", 4);  // usable after deleteAll
    EXPECT_EQ(store->getInt("a"), 4);
}

// Keys come from downloaded configuration: none of them may change what a statement does.
TEST_F(KeyValueStoreTest, KeysAreDataNotSql) {
    // Each key gets a value with its own index, so two keys that were confused would show up as a
    // wrong number: "%" holds "value 6" and "_" holds "value 7". The length 10 covers three
    // letters, the NUL and the six letters of "inside".
    const std::vector<std::string> keys = {
        "'",
        "\"",
        "it's",
        "'; DROP TABLE entries; --",
        "\" OR 1=1 --",
        "key') ; DELETE FROM entries WHERE ('1'='1",
        "%",
        "_",
        "?1",
        "",
        std::string("nul\0inside", 10),
        "ünïcødé ключ",
    };
    auto store = open();
    for (std::size_t i = 0; i < keys.size(); ++i) store->setString(keys[i], "value " + std::to_string(i));
    store->deleteKey("%");  // a LIKE pattern would match everything

    // Destroys the old store before the next open. Assignment alone would evaluate open() first,
    // leaving two stores on one file for a moment.
    store.reset();
    store = open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        if (keys[i] == "%") {
            EXPECT_FALSE(store->hasKey(keys[i]));
        } else {
            EXPECT_EQ(store->getString(keys[i]), "value " + std::to_string(i));
        }
    }
    EXPECT_FALSE(store->hasKey("nul"));  // the whole key counts, not a prefix up to the NUL
}

TEST_F(KeyValueStoreTest, EveryWriteSurvivesARestart) {
    {
        auto store = open();
        for (int i = 0; i < 100; ++i) store->setInt(numbered("k", i), i * 3);
        // Replaces the int 21 with a string, so the change of kind has to survive the restart too.
        store->setString("k7", "replaced");
        store->deleteKey("k8");
        store->save();
        // Comes after the explicit save, so it must reach the file without one.
        store->setFloat("after save", 1.5f);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("k99"), 297);
    EXPECT_EQ(store->getString("k7"), "replaced");
    EXPECT_FALSE(store->hasKey("k8"));
    EXPECT_EQ(store->getFloat("after save"), 1.5f);
}

// A process killed right after a write returned loses none of the acknowledged writes.
TEST_F(KeyValueStoreTest, AcknowledgedWritesSurviveSigkill) {
    // The child sends i through this pipe only after both writes for i have returned, so every
    // number the parent reads stands for data that must be found later.
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the child kept a read end, its own writes would go on succeeding after the parent had
        // gone.
        close(ack[0]);
        // Opens directly instead of through the fixture, since a failure recorded in the child
        // would stay in its copy of the test state. _exit also skips the exit handlers and stream
        // buffers inherited from the parent.
        auto store = engine::KeyValueStore::open(file);
        if (!store) _exit(2);
        for (int i = 0;; ++i) {
            (*store)->setInt(numbered("n", i), i);
            (*store)->setString(numbered("s", i), numbered("v", i));
            if (write(ack[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // Needed for the second read loop to end: read() reports end of file only once no process
    // holds the write end.
    close(ack[1]);
    constexpr int killAfter = 40;
    std::vector<int> acknowledged;
    int i = 0;
    while (acknowledged.size() < killAfter && read(ack[0], &i, sizeof i) == sizeof i) acknowledged.push_back(i);
    kill(child, SIGKILL);
    while (read(ack[0], &i, sizeof i) == sizeof i) acknowledged.push_back(i);  // acks sent before the kill
    close(ack[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Tells the intended SIGKILL from the child's own exits with code 2 or 3.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own: " << status;
    ASSERT_GE(acknowledged.size(), std::size_t{killAfter});

    auto store = open();
    for (int n : acknowledged) {
        // The fallback of -1 cannot equal an acknowledged number, as those count up from 0.
        ASSERT_EQ(store->getInt(numbered("n", n), -1), n);
        ASSERT_EQ(store->getString(numbered("s", n)), numbered("v", n));
    }
}

// A game action's writes are one transaction: a kill after the first of them keeps none.
TEST_F(KeyValueStoreTest, AKillInsideATransactionKeepsNoneOfItsWrites) {
    ASSERT_TRUE(engine::Prefs::open(file));
    engine::Prefs::setInt("cashin", 2000);
    engine::Prefs::close();

    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ack[0]);
        if (!engine::Prefs::open(file)) _exit(2);
        engine::Prefs::Transaction purchase;
        engine::Prefs::setInt("cashin", 500);
        const char wrote = 1;
        if (write(ack[1], &wrote, 1) != 1) _exit(3);
        pause();  // killed before the car is written
        _exit(4);
    }
    close(ack[1]);
    char wrote = 0;
    ASSERT_EQ(read(ack[0], &wrote, 1), 1);
    close(ack[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    ASSERT_TRUE(engine::Prefs::open(file));
    EXPECT_EQ(engine::Prefs::getInt("cashin"), 2000);
}

// Writes inside a transaction read back at once, nested scopes commit with the outermost, and a
// save() inside waits for the commit; once the scope ends every write is on disk.
TEST_F(KeyValueStoreTest, TransactionsNestAndCommitWhenTheOutermostEnds) {
    ASSERT_TRUE(engine::Prefs::open(file));
    {
        engine::Prefs::Transaction outer;
        engine::Prefs::setInt("a", 1);
        {
            engine::Prefs::Transaction inner;
            engine::Prefs::setString("b", "two");
            engine::Prefs::save();
        }
        EXPECT_EQ(engine::Prefs::getString("b"), "two");
        // Another connection sees nothing until the outermost scope ends.
        auto other = open();
        EXPECT_FALSE(other->hasKey("a"));
        EXPECT_FALSE(other->hasKey("b"));
    }
    auto other = open();
    EXPECT_EQ(other->getInt("a"), 1);
    EXPECT_EQ(other->getString("b"), "two");
    EXPECT_FALSE(logged("failed"));
}

// A second connection waits for a lock instead of dropping its write.
TEST_F(KeyValueStoreTest, AWriteWaitsForAnotherConnectionsLock) {
    auto holder = open();
    auto waiter = open();
    holder->beginTransaction();
    holder->setInt("first", 1);
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder->commitTransaction();
    });
    waiter->setInt("second", 2);  // blocks until the holder commits
    release.join();
    EXPECT_FALSE(logged("failed")) << engine::Log::captured().back();
    auto reader = open();
    EXPECT_EQ(reader->getInt("first"), 1);
    EXPECT_EQ(reader->getInt("second"), 2);
}

// A file carrying a trigger (or any schema but the store's table) is not ours: it is kept aside
// and nothing it holds runs.
TEST_F(KeyValueStoreTest, AFileWithATriggerIsKeptAsideAndTheTriggerNeverRuns) {
    {
        auto store = open();
        store->setInt("cashin", 1500);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER wipe AFTER INSERT ON entries BEGIN DELETE FROM entries; END;"
                           "CREATE TRIGGER wipe2 AFTER UPDATE ON entries BEGIN DELETE FROM entries; END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("a", 1);
    store->setInt("b", 2);
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_FALSE(store->hasKey("cashin"));
    EXPECT_TRUE(logged("the schema is not that of a key-value store"));
    ASSERT_TRUE(fs::exists(folder / "prefs.sqlite.corrupt-1"));
    ASSERT_EQ(sqlite3_open(fs::path(folder / "prefs.sqlite.corrupt-1").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1);  // the old row, untouched
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// A FIFO in the place of the store or of its journal never blocks the open: it counts as damage.
TEST_F(KeyValueStoreTest, AFifoInThePlaceOfTheStoreOrItsJournalIsKeptAside) {
    for (const char* suffix : {"", "-wal"}) {
        SCOPED_TRACE(std::string("fifo at prefs.sqlite") + suffix);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (*suffix) open()->setInt("old", 1);
        ASSERT_EQ(mkfifo((file.string() + suffix).c_str(), 0644), 0);
        auto store = open();
        ASSERT_TRUE(store);
        store->setInt("k", 3);
        EXPECT_EQ(store->getInt("k"), 3);
        EXPECT_TRUE(fs::is_fifo(fs::path(folder / (std::string("prefs.sqlite.corrupt-1") + suffix))));
    }
}

TEST_F(KeyValueStoreTest, GarbageFileIsKeptAsideAndAFreshStoreStarts) {
    const std::string garbage(8192, 'x');
    writeFile(file, garbage);
    // Takes the first free name, so the garbage must go to number 2.
    writeFile(folder / "prefs.sqlite.corrupt-1", "an earlier one");  // never overwritten

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("anything"));
    store->setInt("fresh", 1);
    EXPECT_EQ(store->getInt("fresh"), 1);

    EXPECT_EQ(readFile(folder / "prefs.sqlite.corrupt-1"), "an earlier one");
    EXPECT_EQ(readFile(folder / "prefs.sqlite.corrupt-2"), garbage);
    EXPECT_TRUE(logged("prefs.sqlite.corrupt-2"));

    store.reset();
    EXPECT_EQ(open()->getInt("fresh"), 1);
}

// Damage inside a real store, not just in its header, is found at open.
TEST_F(KeyValueStoreTest, DamagedPagesAreFoundAtOpen) {
    {
        auto store = open();
        for (int i = 0; i < 2000; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
        store->save();  // everything into the main file
    }
    auto bytes = readFile(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Starts at the second page, leaving the file header valid, and overwrites 64 bytes in each
    // page: 4104 to 4167, then 8200 to 8263 and so on. The replacement has the same length, so the
    // file size does not change.
    for (std::size_t at = 4096; at < bytes.size(); at += 4096) bytes.replace(at + 8, 64, std::string(64, '\xee'));
    writeFile(file, bytes);

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("key1"));
    EXPECT_EQ(readFile(folder / "prefs.sqlite.corrupt-1"), bytes);
    EXPECT_TRUE(logged("starting a fresh store"));
}

// The journal of a damaged store moves aside with it, as it was: replayed into the fresh store it
// would bring back pages of the old one.
TEST_F(KeyValueStoreTest, TheJournalOfADamagedStoreMovesAsideWithIt) {
    std::string journal;
    {
        auto store = open();
        for (int i = 0; i < 2000; ++i) store->setString("old" + std::to_string(i), std::string(100, 'v'));
        store->save();
        // Written after save() so that the journal has something in it when it is read.
        store->setInt("recent", 1);
        journal = readFile(folder / "prefs.sqlite-wal");  // while open, the last write is still in it
    }
    ASSERT_FALSE(journal.empty());
    auto bytes = readFile(file);
    for (std::size_t at = 4096; at < bytes.size(); at += 4096) bytes.replace(at + 8, 64, std::string(64, '\xee'));
    writeFile(file, bytes);
    // Closing the store removed the journal, as SQLite does with the last connection. Putting the
    // copy back recreates what a process that died with the store open would leave.
    writeFile(folder / "prefs.sqlite-wal", journal);

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->hasKey("recent"));
    EXPECT_EQ(readFile(folder / "prefs.sqlite.corrupt-1-wal"), journal);
    EXPECT_EQ(readFile(folder / "prefs.sqlite.corrupt-1"), bytes);
    store->setInt("new", 1);
    store.reset();
    store = open();
    EXPECT_EQ(store->getInt("new"), 1);
    EXPECT_FALSE(store->hasKey("recent"));
    // The second open found the fresh store healthy; a leftover old journal could have made it
    // look damaged.
    EXPECT_FALSE(fs::exists(folder / "prefs.sqlite.corrupt-2"));
}

// A valid SQLite file with a table of our name but other columns is not ours to use.
TEST_F(KeyValueStoreTest, AForeignDatabaseIsKeptAside) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE entries(a, b); INSERT INTO entries VALUES (1, 2);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("k", 2);
    EXPECT_EQ(store->getInt("k"), 2);
    EXPECT_TRUE(fs::exists(folder / "prefs.sqlite.corrupt-1"));
}

TEST_F(KeyValueStoreTest, OpenFailsWhenTheFolderIsMissing) {
    // Calls the store directly because the fixture's open() would count the expected error as a
    // test failure.
    auto store = engine::KeyValueStore::open(folder / "no such folder" / "prefs.sqlite");
    EXPECT_FALSE(store);
    EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

TEST_F(KeyValueStoreTest, PrefsBeforeOpenGiveFallbacksAndDropWrites) {
    EXPECT_EQ(engine::Prefs::getInt("consent", 3), 3);
    engine::Prefs::setInt("consent", 1);
    engine::Prefs::setString("GameId", "g");
    EXPECT_FALSE(engine::Prefs::hasKey("consent"));
    int droppedLines = 0;
    for (auto& line : engine::Log::captured()) droppedLines += line.find("dropped") != std::string::npos;
    // Two writes were dropped, yet one line is expected: the message is not repeated for every
    // write.
    EXPECT_EQ(droppedLines, 1);

    ASSERT_TRUE(engine::Prefs::open(file));
    // Dropped writes are not queued for a later open.
    EXPECT_FALSE(engine::Prefs::hasKey("consent"));
    engine::Prefs::setInt("consent", 1);
    engine::Prefs::setFloat("volume", 0.5f);
    engine::Prefs::setString("GameId", "g1");
    EXPECT_EQ(engine::Prefs::getInt("consent"), 1);

    engine::ProcessState::resetAll();  // a new launch: closed
    EXPECT_EQ(engine::Prefs::getInt("consent", 7), 7);

    ASSERT_TRUE(engine::Prefs::open(file));
    EXPECT_EQ(engine::Prefs::getInt("consent"), 1);
    EXPECT_EQ(engine::Prefs::getFloat("volume"), 0.5f);
    EXPECT_EQ(engine::Prefs::getString("GameId"), "g1");
    engine::Prefs::deleteKey("consent");
    EXPECT_FALSE(engine::Prefs::hasKey("consent"));
    engine::Prefs::deleteAll();
    EXPECT_FALSE(engine::Prefs::hasKey("GameId"));
    engine::Prefs::close();
    EXPECT_EQ(engine::Prefs::getString("GameId", "gone"), "gone");
}

}  // namespace
