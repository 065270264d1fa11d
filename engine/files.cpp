#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/log.h"
#include "engine/process_state.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct FilesState {
    FileSettings settings;
};

FilesState& state() {
    static FilesState s;
    return s;
}

// The open lock file of the data folder; -1 while this process holds no folder.
int& lockDescriptor() {
    static int fd = -1;
    return fd;
}

void releaseLock() {
    if (lockDescriptor() >= 0) ::close(lockDescriptor());
    lockDescriptor() = -1;
}

[[maybe_unused]] const bool resetRegistered = ProcessState::add([] {
    state() = FilesState{};
    releaseLock();
});

// Temporary files are ".write-<token>.tmp"; the sweep of a locked folder removes what matches.
constexpr std::string_view kTemporaryPrefix = ".write-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// Fresh names tried when a temporary name is taken (only a leftover of another run can take one).
constexpr int kTemporaryAttempts = 8;

// Call it straight after the failing system call, before another one overwrites errno.
std::string errnoText() { return std::strerror(errno); }

fs::path absoluteFolder(const fs::path& folder) {
    std::error_code ec;
    auto absolute = fs::absolute(folder, ec);
    // When the absolute path cannot be found, the folder is kept as given.
    return (ec ? folder : absolute).lexically_normal();
}

Status createFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot create folder " + folder.string() + ": " + ec.message());
    return done();
}

// Flushes a folder's entries (a rename, a removal) to disk.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Owns one descriptor and closes it on every way out of a function; -1 means there is nothing to
// close.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { release(); }
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (it can report a late write error).
    bool release() {
        int fd = fd_;
        // Cleared before closing, so a second release() or the destructor cannot close a number
        // that another thread may have been given since.
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, ByteView bytes) {
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    // write() may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // from where it stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name for the temporary file that no other writer picks: the process id alone repeats across
// runs (containers start every run with the same one), so each process adds a random token, and
// threads of one process a counter. It does not contain the target's name, so a target name as
// long as the file system allows still works.
fs::path temporaryBeside(const fs::path& target) {
    static const std::uint64_t token = (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    static std::atomic<unsigned> counter{0};
    char text[64];
    std::snprintf(text, sizeof text, "%d-%016llx-%u", int(::getpid()), static_cast<unsigned long long>(token),
                  counter.fetch_add(1));
    return target.parent_path() / std::string(kTemporaryPrefix).append(text).append(kTemporarySuffix);
}

// Creates a new temporary file beside the target; a name that is taken is never opened.
int createTemporary(const fs::path& target, fs::path& temporary) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = temporaryBeside(target);
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool isTemporaryName(const std::string& name) {
    return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() && name.starts_with(kTemporaryPrefix) &&
           name.ends_with(kTemporarySuffix);
}

// Removes the temporary files that writers killed mid-write left anywhere in the folder.
void sweepTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryName(it->path().filename().string()) || !it->is_regular_file(ec)) continue;
        std::error_code removed;
        fs::remove(it->path(), removed);
    }
}

Status writeAtomically(const fs::path& target, ByteView bytes, Flush flush) {
    if (auto made = createFolder(target.parent_path()); !made) return made;
    fs::path temporary;
    FileDescriptor fd(createTemporary(target, temporary));
    if (fd.get() < 0) return fail("cannot create " + temporary.string() + ": " + errnoText());
    std::string problem;
    if (!writeAll(fd.get(), bytes)) {
        problem = "cannot write " + temporary.string() + ": " + errnoText();
    } else if (flush == Flush::Durable && ::fsync(fd.get()) != 0) {
        problem = "cannot flush " + temporary.string() + ": " + errnoText();
    } else if (!fd.release()) {
        problem = "cannot close " + temporary.string() + ": " + errnoText();
    } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
        problem = "cannot rename " + temporary.string() + " to " + target.string() + ": " + errnoText();
    }
    if (!problem.empty()) {
        fd.release();
        ::unlink(temporary.c_str());
        return fail(problem);
    }
    if (flush == Flush::Durable) syncFolder(target.parent_path());
    return done();
}

// The last line gets its LF too, so readLines() returns the same list, unless a line holds an LF
// or ends in a CR.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

void Files::configure(const FileSettings& settings) {
    releaseLock();
    auto& s = state();
    s.settings.assetFolder = absoluteFolder(settings.assetFolder);
    s.settings.dataFolder = absoluteFolder(settings.dataFolder);
    if (auto made = createFolder(s.settings.dataFolder); !made) Log::write("Files: " + made.error());
}

Status Files::lockDataFolder() {
    releaseLock();
    const fs::path file = state().settings.dataFolder / kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot open " + file.string() + ": " + errnoText());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        std::string problem = held ? "the data folder " + state().settings.dataFolder.string() +
                                         " is in use by another game; close it first, or choose another folder"
                                   : "cannot lock " + file.string() + ": " + errnoText();
        ::close(fd);
        return fail(problem);
    }
    lockDescriptor() = fd;
    // Only this process writes here now: every temporary file left is a dead writer's.
    sweepTemporaries(state().settings.dataFolder);
    return done();
}

const FileSettings& Files::settings() { return state().settings; }

fs::path Files::folder(Folder which) {
    const auto& s = state().settings;
    return absoluteFolder(which == Folder::Assets ? s.assetFolder : s.dataFolder);
}

Result<fs::path> Files::resolve(Folder which, std::string_view name) {
    if (name.empty()) return fail("empty file name");
    if (name.find('\0') != std::string_view::npos) return fail("file name with a NUL character");
    fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return fail("absolute file name refused: " + std::string(name));
    // Compared part by part: "a..b" is allowed, while "gif/../x" is refused even though it would
    // stay inside.
    for (const auto& part : relative)
        if (part == "..") return fail("file name leaving its folder refused: " + std::string(name));
    // With the folder /tmp/run, "." becomes "/tmp/run/" after normalising, which has an empty last
    // part. A name ending in a slash, such as "gif/", is caught the same way.
    auto full = (folder(which) / relative).lexically_normal();
    // "." or "a/.." would name the folder itself.
    if (full.filename().empty() || full == folder(which))
        return fail("file name naming the folder refused: " + std::string(name));
    return full;
}

bool Files::exists(Folder which, std::string_view name) {
    auto path = resolve(which, name);
    std::error_code ec;
    // Refused names, folders and failed lookups all give false; the error_code form keeps the
    // lookup from throwing.
    return path && fs::is_regular_file(*path, ec);
}

Result<Bytes> Files::readBytes(Folder which, std::string_view name) {
    auto path = resolve(which, name);
    if (!path) return Error{path.error()};
    // Non-blocking: opening a FIFO or a device must not wait for a writer; they are refused below.
    FileDescriptor fd(::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return fail("cannot open " + path->string() + ": " + errnoText());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail("cannot read " + path->string() + ": " + errnoText());
    if (!S_ISREG(info.st_mode)) return fail("not a file: " + path->string());
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot read " + path->string() + ": " + errnoText());
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

Result<std::string> Files::readText(Folder which, std::string_view name) {
    auto bytes = readBytes(which, name);
    if (!bytes) return Error{bytes.error()};
    return asText(*bytes);
}

Result<std::vector<std::string>> Files::readLines(Folder which, std::string_view name) {
    auto text = readText(which, name);
    if (!text) return Error{text.error()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb" gives "a" (end 2, length cut from 2 to 1), then "b" from offset 3. After a final LF
    // start equals the size, so no empty line follows; an empty file gives an empty list.
    while (start < text->size()) {
        auto end = text->find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text->substr(start));
            break;
        }
        auto length = end - start;
        if (length > 0 && (*text)[end - 1] == '\r') --length;
        lines.push_back(text->substr(start, length));
        start = end + 1;
    }
    return lines;
}

Status Files::writeBytes(std::string_view name, ByteView bytes, Flush flush) {
    auto path = resolve(Folder::Data, name);
    if (!path) return Error{path.error()};
    return writeAtomically(*path, bytes, flush);
}

Status Files::writeText(std::string_view name, std::string_view text, Flush flush) {
    return writeBytes(name, asBytes(text), flush);
}

Status Files::writeLines(std::string_view name, const std::vector<std::string>& lines) {
    return writeText(name, joinLines(lines));
}

Status Files::remove(std::string_view name) {
    auto path = resolve(Folder::Data, name);
    if (!path) return Error{path.error()};
    if (::unlink(path->c_str()) != 0 && errno != ENOENT)
        return fail("cannot remove " + path->string() + ": " + errnoText());
    // Without this flush a crash could bring the removed file back.
    syncFolder(path->parent_path());
    return done();
}

}  // namespace engine
