// Ratios of one benchmark's time to its anchor's, measured in the same run and printed after the
// usual table. Each benchmark file names its pairs once, at namespace scope:
//
//     const bool kCompared = bench::compare("gameplayFrame", "rawBulletStep");
//
// A pair is matched per argument (a subject's "/100" against the anchor's "/100", or against an
// anchor that takes no argument). Each side's time is the best (lowest) wall-clock time per
// iteration over its repetitions, so `--benchmark_repetitions=5` gives the best of five runs, the
// figure least disturbed by other work on the machine. Wall-clock time, because some subjects
// hand work to threads of their own.
#pragma once

#include <string>

namespace bench {

// Always true; the value only lets the call run at namespace scope.
bool compare(std::string subject, std::string anchor);

}  // namespace bench
