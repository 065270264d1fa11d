/*
 * Keeps at most one crossbtn subscription by holding its token, where 0 means none.
 */
#include "hosts/crossbtn_registration.h"

#include "mediation/ads_main_manager_controller.h"

namespace hosts {

void CrossbtnRegistration::add(std::function<void()> handler) {
    // Otherwise a second add would overwrite the token and leave the first handler impossible to
    // unsubscribe.
    remove();
    token_ = AdsMainManagerController::crossbtn.subscribe(std::move(handler));
}

void CrossbtnRegistration::remove() {
    if (token_ == 0) return;
    AdsMainManagerController::crossbtn.unsubscribe(token_);
    token_ = 0;
}

}  // namespace hosts
