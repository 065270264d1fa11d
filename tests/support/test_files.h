// Files of the running test: the path of a folder it alone uses, and whole-file reads.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// A folder for the running test alone, below the system's temporary directory:
// "<prefix>-<suite>-<test>-<process id>". Neither made nor removed here.
std::filesystem::path testFolder(std::string_view prefix);

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace testing_support
