// PlatformTest: a fresh launch with the persistent data folder, an asset folder and the store in
// the test's temporary folder, for the device stand-ins that write files and keys.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "tests/support/headless_test.h"

namespace platform_tests {

class PlatformTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::filesystem::create_directories(assetFolder());
        engine::Files::configure({.assetFolder = assetFolder(), .dataFolder = persistentFolder()});
        ASSERT_TRUE(engine::Prefs::open(dataFolder() / "prefs.sqlite"));
    }
    void TearDown() override {
        engine::Prefs::close();
        HeadlessTest::TearDown();
    }

    std::filesystem::path assetFolder() const { return dataFolder() / "assets"; }
    std::filesystem::path persistentFolder() const { return dataFolder() / "data"; }

    // Trace lines of one kind, as "<kind>\t<text>" without the time.
    std::vector<std::string> traced(const std::string& kind) const {
        std::vector<std::string> lines;
        for (const std::string& line : traceLines()) {
            auto tab = line.find('\t');
            if (tab != std::string::npos && line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0) {
                lines.push_back(line.substr(tab + 1));
            }
        }
        return lines;
    }
};

}  // namespace platform_tests
