// IuserInIcentivizedCallback: the receiver of the SDK's rewarded-user event
// (MarquonAds::VideoAdRewardedEvent). Nothing in the game registers one; rewarded videos pay
// through the mediation controller instead.
#pragma once

class IuserInIcentivizedCallback {
public:
    virtual ~IuserInIcentivizedCallback() = default;
    virtual void incentivizeUsers() = 0;
};
