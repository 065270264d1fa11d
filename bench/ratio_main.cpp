// The main of every benchmark: Google Benchmark's, with bench/ratios.h's table at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratios.h"

namespace bench {

namespace {

struct Pair {
    std::string subject;
    std::string anchor;
};

// A function-local static, because compare() runs while namespace-scope constants in other source
// files are still being initialised; a plain global here might not be constructed yet at that
// point.
std::vector<Pair>& pairs() {
    static std::vector<Pair> registered;
    return registered;
}

// Starting from infinity lets the first run win the minimum without a special case.
struct Best {
    double seconds = std::numeric_limits<double>::infinity();
    int runs = 0;
};

// Tests the smallest unit first, so each value stops at the first range it fits: 0.00025 s is not
// below 1e-6 but is below 1e-3, and prints as "250 us".
std::string duration(double seconds) {
    const char* unit = "s";
    if (seconds < 1e-6) {
        seconds *= 1e9;
        unit = "ns";
    } else if (seconds < 1e-3) {
        seconds *= 1e6;
        unit = "us";
    } else if (seconds < 1.0) {
        seconds *= 1e3;
        unit = "ms";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.4g %s", seconds, unit);
    return text;
}

// The console table as usual, keeping each benchmark's best time per argument.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median;
            // counting them would distort the best time and the run count. Zero iterations would
            // divide by zero below.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            // Repetitions share a function name and arguments, so they all land in one entry.
            Best& best = best_[{run.run_name.function_name, run.run_name.args}];
            best.seconds = std::min(best.seconds, run.real_accumulated_time / double(run.iterations));
            ++best.runs;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool heading = false;
        for (const Pair& pair : pairs()) {
            for (const auto& [key, subject] : best_) {
                if (key.first != pair.subject) continue;
                auto anchor = best_.find({pair.anchor, key.second});
                // An exact argument match comes first, then an anchor without arguments:
                // roundRobinNothingReady with AdmobFill:1 finds no such analyticsReference entry
                // and uses its plain one.
                if (anchor == best_.end()) anchor = best_.find({pair.anchor, ""});
                // An anchor that never ran, for instance one filtered out on the command line,
                // drops the pair from the table.
                if (anchor == best_.end()) continue;
                if (!heading) {
                    std::printf("\nTime against the anchor (best wall-clock time per iteration of each side):\n");
                    heading = true;
                }
                const std::string argument = key.second.empty() ? "" : "/" + key.second;
                const std::string anchorArgument = anchor->first.second.empty() ? "" : "/" + anchor->first.second;
                std::printf("  %s%s : %s%s = %.3fx  (%s against %s, best of %d and %d runs)\n", pair.subject.c_str(),
                            argument.c_str(), pair.anchor.c_str(), anchorArgument.c_str(),
                            subject.seconds / anchor->second.seconds, duration(subject.seconds).c_str(),
                            duration(anchor->second.seconds).c_str(), subject.runs, anchor->second.runs);
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::pair<std::string, std::string>, Best> best_;
};

}  // namespace

bool compare(std::string subject, std::string anchor) {
    pairs().push_back({std::move(subject), std::move(anchor)});
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left stops the program before
    // a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
