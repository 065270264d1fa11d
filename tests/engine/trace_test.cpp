// The trace keeps one event to a line, also for texts that break lines.
#include <gtest/gtest.h>

#include "engine/trace.h"

TEST(TraceTest, ALineBreakInsideATextIsWrittenAsBackslashN) {
    EXPECT_EQ(engine::Trace::format(1.5, "text", "Canvas/Policy=Privacy policy\n\nThe game shows ads."),
              "1.500\ttext\tCanvas/Policy=Privacy policy\\n\\nThe game shows ads.");
    EXPECT_EQ(engine::Trace::format(0.0, "press", "OnPlay"), "0.000\tpress\tOnPlay");
}
