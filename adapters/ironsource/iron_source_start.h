// IronSourceStart: starts the ironSource SDK when the ad manager starts, and passes the
// application's pause and resume to it. Mediation then asks the SDK itself for readiness, loads
// and shows (mediation/adapter_calls.h); nothing is reported back to mediation.
//
//     manager->addComponent<IronSourceStart>();
#pragma once

#include "engine/behaviour.h"

class IronSourceStart : public engine::Behaviour {
public:
    static IronSourceStart* instance;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    // Loads the scene at build index 2 (for a button).
    void Back();
};
