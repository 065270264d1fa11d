// Files of the running test: a folder it alone uses, and whole-file reads.
//
//     ScratchFolder scratch("files");  // empty now, removed with its content when scratch goes
//     std::ofstream(scratch.path() / "a.txt") << "text";
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A folder for the running test alone, below the system's temporary directory:
// "<prefix>-<suite>-<test>-<process id>". Neither made nor removed here.
std::filesystem::path testFolder(std::string_view prefix);

// The folder testFolder(prefix), emptied and made when constructed, removed when destroyed.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace testing_support
