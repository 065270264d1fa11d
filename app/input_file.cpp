/*
 * Reads a whole regular file into a string under a byte limit, turning each refusal into an error
 * that starts with the file's name. The file is opened first and then judged through its
 * descriptor, so the checks and the reads concern the same file even if the path is replaced
 * meanwhile. The size is tested twice: once as the file system reports it, and again as the bytes
 * arrive.
 */
#include "app/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

// Closes the descriptor on each of the early returns below; copying is deleted because two owners
// would close it twice.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

}  // namespace

engine::Result<std::string> readInputFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::string name = file.string();
    // Non-blocking, so that opening a FIFO with no writer returns at once; the check below refuses it.
    const OpenFile fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return engine::fail(name + ": cannot open: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return engine::fail(name + ": cannot read: " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return engine::fail(name + ": not a regular file (" + kindOf(info.st_mode) + ")");
    const std::string limit = " (the limit is " + std::to_string(maxBytes) + " bytes)";
    if (std::size_t(info.st_size) > maxBytes) return engine::fail(name + ": too large" + limit);
    std::string text;
    char buffer[64 * 1024];
    // Some files (of /proc) say they are empty and are not: reading stops at the limit too.
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before it got data; that is no failure, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return engine::fail(name + ": cannot read: " + std::strerror(errno));
        if (n == 0) return text;
        // Tested before appending, so the text never grows past the limit; a file of exactly
        // maxBytes passes.
        if (text.size() + std::size_t(n) > maxBytes) return engine::fail(name + ": too large" + limit);
        text.append(buffer, std::size_t(n));
    }
}

}  // namespace app
