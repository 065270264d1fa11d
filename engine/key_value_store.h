// The persistent key-value store: integers, floats and strings by key, in one SQLite file.
//
// Absent keys read 0, 0.0 or "" (or the fallback given). A key may hold one kind of value at a time; writing another
// kind replaces it, and reading a key as the wrong kind gives the fallback. Keys come from configuration documents too,
// so every statement binds its parameters.
//
// Every write is one SQLite transaction in write-ahead-journal mode with full syncing: when the
// call returns, the value is on disk. A write that fails (disk full) is logged; the caller carries on.
// Writes that belong together (a purchase: the cash and the car) go in one transaction, so a crash
// keeps all of them or none: see Prefs::Transaction. A write waits up to two seconds for another
// connection's lock before it fails.
//
// A file that is corrupt or unreadable at open (integrity check, a schema other than the store's
// one table, a FIFO or other non-regular file in its place or a journal's) is renamed aside to
// "<name>.corrupt-<n>" with the lowest n whose name is free (its journal goes along as
// "<name>.corrupt-<n>-wal"), the fact is logged, and a fresh store starts in its place. The
// schema is never trusted: SQLite runs nothing it holds with our rights. A file locked by another
// connection is left alone and open fails.
//
// One thread at a time: the store is used from the main thread.
//
// Prefs is the process-wide store the system's code uses; the runtime opens it in the persistent
// data folder at launch:
//
//     engine::Prefs::setInt("consent", 1);
//     if (engine::Prefs::getInt("consent") == 1) ...
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace engine {

class KeyValueStore {
public:
    // Opens (or creates) the store file; moves a corrupt file aside first.
    static Result<std::unique_ptr<KeyValueStore>> open(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();
    // Writes are durable already; this folds the journal into the main file for callers that ask.
    void save();
    // Nested pairs: the writes between the outermost begin and its commit are one transaction.
    void beginTransaction();
    void commitTransaction();

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// File name of the process-wide store inside the persistent data folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

// The process-wide store. Until open() succeeds, reads give fallbacks and writes are dropped
// (and logged once). A process-state reset closes it.
class Prefs {
public:
    // Closes the store that is open, if any, then opens `file`.
    static Status open(const std::filesystem::path& file);
    static void close();

    static int getInt(std::string_view key, int fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static std::string getString(std::string_view key, std::string_view fallback = {});
    static bool hasKey(std::string_view key);
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void save();

    // Makes the writes of one game action one store transaction while it lives: after a crash the
    // store holds every one of them or none. Reads inside see the writes made so far. Scopes nest;
    // the outermost commits when it ends. A save() inside waits for that commit.
    //
    //     engine::Prefs::Transaction purchase;
    //     engine::Prefs::setInt("cashin", balance - price);
    //     engine::Prefs::setInt("car2", 1);
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore* store_;
    };
};

}  // namespace engine
