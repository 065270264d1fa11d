#include "mediation/ad_calling.h"

#include "engine/log.h"
#include "mediation/ad_calling_helper.h"
#include "mediation/asked.h"
#include "sdk/ad_event.h"

void AdCalling::showAd(const std::string& order) {
    mediation::announceAsked("showAd", order);
    sdk::reportAdEvent("Direct Ad Calling Without Mopub");
    // A scene without a started helper cannot ask for ads; say so instead of failing.
    if (!AdCallingHelper::AdCallingHelper_ins) {
        engine::Log::write("AdCalling: no AdCallingHelper has started in this scene; no ad for " + order);
        return;
    }
    AdCallingHelper::AdCallingHelper_ins->ShowAd(order);
}
