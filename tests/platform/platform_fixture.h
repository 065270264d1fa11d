// PlatformTest: the harness's fresh launch (data and asset folders, the store) with what the
// device stand-ins' tests read besides: the trace lines of one kind.
#pragma once

#include <string>
#include <vector>

#include "tests/support/headless_test.h"

namespace platform_tests {

class PlatformTest : public testing_support::HeadlessTest {
protected:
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
