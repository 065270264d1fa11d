/*
 * Gives a running test a folder named after itself and the process, and reads whole files back as
 * bytes.
 */
#include "tests/support/test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testing_support {

std::filesystem::path testFolder(std::string_view prefix) {
    // This is null outside a running test, so the folder can only be named from within one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + info->test_suite_name() + "-" +
                                                     info->name() + "-" + std::to_string(::getpid()));
}

ScratchFolder::ScratchFolder(std::string_view prefix) : path_(testFolder(prefix)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all does not throw for file errors, which would end the program
    // from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace testing_support
