/*
 * Replaces the handlers on the completed-video event with an empty one, then requests a rewarded
 * video if the controller exists.
 */
#include "game/watch_video_caller.h"

#include "mediation/ads_main_manager_controller.h"

void WatchVideoCaller::showvideo() {
    AdsMainManagerController::removeall_rewardevent();
    AdsMainManagerController::add_videocomplete(&WatchVideoCaller::OnVideoComplete);
    if (AdsMainManagerController::instance) AdsMainManagerController::instance->loadReward_VideoAd();
}
