// Test entry point: checks throw instead of aborting, so a test can assert a programmer error.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/check.h"

int main(int argc, char** argv) {
    engine::setCheckHandler([](std::string_view expression, std::string_view file, int line) {
        throw std::logic_error("check failed: " + std::string(expression) + " at " + std::string(file) + ":" +
                               std::to_string(line));
    });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
