// The text of the install's unique identifier (MarquonAds::getUniqueID creates and stores it).
//
// Whole milliseconds of local time since 0001-01-01 00:00 as decimal digits, followed at once by
// the UTC time as "HH:mm dd MMMM,yyyy" with the English month name, e.g.
// "63933113109123" + "14:05 17 December,2026".
#pragma once

#include <chrono>
#include <string>

namespace sdk {

// now: the current instant; utcOffset: local time minus UTC at that instant.
std::string uniqueIdText(std::chrono::system_clock::time_point now, std::chrono::seconds utcOffset);

// The device's local time offset from UTC at `now`.
std::chrono::seconds localUtcOffset(std::chrono::system_clock::time_point now);

}  // namespace sdk
