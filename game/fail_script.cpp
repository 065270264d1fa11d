/*
 * Runs the failure sequence once the player's body enters the trigger. onTriggerEnter() makes the
 * immediate changes and starts fallFail(), which waits in slowed time before it opens the panel
 * and asks for the ad.
 */
#include "game/fail_script.h"

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/time.h"
#include "game/scene_objects.h"
#include "game/sounds.h"
#include "mediation/ad_calling.h"
#include "physics/cameras.h"

using game::setActive;

void FailScript::onTriggerEnter(engine::Object& other) {
    if (!other.compareTag("Player") || adscall) return;
    setActive(rcpanel, false);
    setActive(FailText, true);
    if (rccam)
        if (auto* chase = rccam->getComponent<physics::ChaseCamera>()) chase->setEnabled(false);
    engine::Application::setListenerVolume(0.0f);
    // A cue: heard over the listener volume the failure has just set to 0.
    engine::Audio::playOneShot(game::sounds::kFail, 0.8, engine::SoundGroup::Cue);
    engine::Time::setTimeScale(kFallingTimeScale);
    startRoutine(fallFail());
    adscall = true;
}

engine::Routine FailScript::fallFail() {
    // At a time scale of 0.3 these 1.5 scaled seconds last about 5 real ones.
    co_await engine::WaitSeconds{kFallSeconds};
    setActive(FailPanel, true);
    if (!ads) {
        AdCalling::showAd("gp");
        ads = true;
    }
    engine::Time::setTimeScale(kFailedTimeScale);
}
