/*
 * Keeps both house-ad source pointers in one function-local static, built on first use, so
 * start-up order cannot matter. The registered callback puts both back to null, which is also what
 * the getters return until a setter has run.
 */
#include "mediation/house_ad_sources.h"

#include "engine/process_state.h"

namespace mediation {

namespace {

struct Sources {
    GifHouseAds* gif = nullptr;
    FullScreenHouseAd* fullScreen = nullptr;
};

Sources& sources() {
    static Sources s;
    return s;
}

const bool registered = engine::ProcessState::add([] { sources() = Sources{}; });

}  // namespace

void HouseAdSources::setGif(GifHouseAds* source) { sources().gif = source; }
void HouseAdSources::setFullScreen(FullScreenHouseAd* source) { sources().fullScreen = source; }
GifHouseAds* HouseAdSources::gif() { return sources().gif; }
FullScreenHouseAd* HouseAdSources::fullScreen() { return sources().fullScreen; }

}  // namespace mediation
