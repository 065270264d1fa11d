/*
 * Builds the identifier text from an instant and an offset, both passed in, so the same arguments
 * give the same text. The leading number counts local time, while the readable part after it is in
 * UTC. localUtcOffset supplies the offset for the device's time zone.
 */
#include "sdk/unique_id.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace sdk {

namespace {
// Days from 0001-01-01 (proleptic Gregorian) to 1970-01-01.
constexpr std::int64_t kDaysToUnixEpoch = 719162;
constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
}  // namespace

std::string uniqueIdText(std::chrono::system_clock::time_point now, std::chrono::seconds utcOffset) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch());
    // For 14:05:09.123 UTC on 17 December 2026 with no offset, 20804 + 719162 = 739966 whole days,
    // giving 63933113109123. One hour of offset adds 3600000 here and leaves the clock text alone.
    const std::int64_t localMillis = (sinceEpoch + utcOffset).count() + kDaysToUnixEpoch * 86'400'000LL;

    const sys_days day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<minutes> clock{floor<minutes>(now - day)};
    char text[96];
    // No separator follows the number, so the two hour digits join it directly. Months count from
    // 1, hence the minus 1 for the array index.
    std::snprintf(text, sizeof text, "%lld%02d:%02d %02u %s,%04d", static_cast<long long>(localMillis),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<unsigned>(date.day()), kMonths[static_cast<unsigned>(date.month()) - 1],
                  static_cast<int>(date.year()));
    return text;
}

std::chrono::seconds localUtcOffset(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace sdk
