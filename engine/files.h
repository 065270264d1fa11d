// Files of the asset folder (read-only, "streaming assets") and of the persistent data folder.
//
// Relative paths are resolved against the folder the call names; paths that would leave the
// folder ("..", absolute paths) are refused, since names come partly from downloaded URLs.
// Subfolders are allowed ("gif/frame0.png") and created on write. Writes go to a temporary file
// beside the target, are flushed to disk and renamed into place (and the folder flushed), so a
// crash leaves the old file or the new one, never a part of either. Caches that check what they
// read back may skip the flushing (Flush::Lazy), which costs about a millisecond per file. Texts
// are the bytes as they are: no encoding is checked or converted. Only regular files are read:
// a FIFO, device or folder in a file's place fails at once, as a damaged file does, and opening
// never waits.
//
// One process uses a data folder at a time: lockDataFolder() takes it (a lock that the system drops
// when the process ends, however it ends) and removes the temporary files killed writers left.
//
// Reads may come from worker threads; configure() belongs to start-up on the main thread. A
// process-state reset restores the default settings.
//
//     engine::Files::configure({.assetFolder = "build/assets", .dataFolder = "/tmp/run"});
//     auto text = engine::Files::readText(engine::Folder::Assets, "GameIdUserDetails.xml");
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bytes.h"
#include "engine/result.h"

namespace engine {

struct FileSettings {
    std::filesystem::path assetFolder = "assets";  // read-only asset folder
    std::filesystem::path dataFolder = "data";     // persistent data folder, created when missing
};

enum class Folder { Assets, Data };

// File of the data folder whose lock says a process uses the folder.
inline constexpr const char* kLockFileName = ".lock";

// How a write reaches the disk. Either way the file is replaced in one step: a reader sees the
// old file or the new one.
enum class Flush {
    Durable,  // on the disk when the call returns: survives a crash or a power loss
    Lazy,     // left to the system: after a crash the file may be missing, old or empty
};

class Files {
public:
    // Keeps both folders as absolute paths and creates the data folder when it is missing.
    static void configure(const FileSettings& settings);
    static const FileSettings& settings();
    // Takes the data folder for this process until the next configure or reset; fails with a
    // message for the player when another process holds it. Then removes stale temporary files.
    static Status lockDataFolder();
    // The folder as an absolute path (the "streaming assets" or "persistent data" path).
    static std::filesystem::path folder(Folder which);

    // Full path of a name in a folder; fails for names that leave the folder.
    static Result<std::filesystem::path> resolve(Folder which, std::string_view name);

    static bool exists(Folder which, std::string_view name);
    static Result<Bytes> readBytes(Folder which, std::string_view name);
    static Result<std::string> readText(Folder which, std::string_view name);
    // Lines split at LF, a CR before it removed, no empty line for a final LF.
    static Result<std::vector<std::string>> readLines(Folder which, std::string_view name);

    // Writing is allowed in the data folder only.
    static Status writeBytes(std::string_view name, ByteView bytes, Flush flush = Flush::Durable);
    static Status writeText(std::string_view name, std::string_view text, Flush flush = Flush::Durable);
    static Status writeLines(std::string_view name, const std::vector<std::string>& lines);
    // Removing a file that is not there succeeds.
    static Status remove(std::string_view name);
};

}  // namespace engine
