#include "mediation/ads_utils.h"

#include "engine/process_state.h"

AdsUtils* AdsUtils::instance = nullptr;
std::string AdsUtils::BannerPos;
std::string AdsUtils::BigBannerPos;

namespace {
const bool registered = engine::ProcessState::add([] {
    AdsUtils::instance = nullptr;
    AdsUtils::BannerPos.clear();
    AdsUtils::BigBannerPos.clear();
});
}  // namespace

void AdsUtils::start() {
    instance = this;
    BannerPos = BannerPosvalue;
    BigBannerPos = BigBannerPosvalue;
}

// The positions stay as they were: the next scene's AdsUtils replaces them when it starts.
void AdsUtils::onDestroy() {
    if (instance == this) instance = nullptr;
}
