// Named cases of parameterised tests: a case type with a `name` field shows that name in the test's
// name and in failure messages, instead of the bytes of the parameter.
//
//     struct DelayCase { const char* name; double seconds = 1.0; };
//     using testing_support::PrintTo;  // in the test's namespace, so that GoogleTest finds it
//     INSTANTIATE_TEST_SUITE_P(Table, Delays, ::testing::Values(DelayCase{.name = "Zero", .seconds = 0}),
//                              testing_support::caseName);
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace testing_support {

template <typename Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string_view>;
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << std::string_view(c.name);
}

// The test-name generator of INSTANTIATE_TEST_SUITE_P for named cases.
inline constexpr auto caseName = []<NamedCase Case>(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.name);
};

}  // namespace testing_support
