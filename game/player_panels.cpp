/*
 * Entering a spike volume starts a failure in two stages: the push, message and sounds come at
 * once, and a routine brings the panel, the ad and the near standstill later. Entering a spawn
 * volume only records it, and restart_car reads that record when a reset is asked for. The static
 * pointer gives other code the enabled handler.
 */
#include "game/player_panels.h"

#include "engine/animation.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/process_state.h"
#include "engine/time.h"
#include "game/scene_objects.h"
#include "game/sounds.h"
#include "mediation/ad_calling.h"
#include "physics/rigidbody.h"

using game::setActive;

Player_Panels* Player_Panels::Player_CarScript = nullptr;

namespace {
// The static pointer outlives any single scene, so a function that clears it is registered during
// static initialisation.
const bool registered = engine::ProcessState::add([] { Player_Panels::Player_CarScript = nullptr; });

// The spike's animation: on its own object or on the nearest ancestor that has one.
engine::Component* animationOf(engine::Object* object) {
    // Each object is tested for both kinds before its parent, so the nearest animation wins
    // whichever kind it is. The walk ends with null above the root.
    for (; object; object = object->parent()) {
        if (auto* legacy = object->getComponent<engine::LegacyAnimation>()) return legacy;
        if (auto* animator = object->getComponent<engine::Animator>()) return animator;
    }
    return nullptr;
}
}  // namespace

void Player_Panels::onEnable() { Player_CarScript = this; }

void Player_Panels::onDisable() {
    // If another car has already been switched on, the pointer is its own and must stay.
    if (Player_CarScript == this) Player_CarScript = nullptr;
}

void Player_Panels::onTriggerEnter(engine::Object& other) {
    if (other.compareTag("Sspikes")) spikeFailure(other);
    if (other.compareTag("Spawn")) spawn_pos = &other;
}

void Player_Panels::spikeFailure(engine::Object& spike) {
    if (auto* body = object().getComponent<physics::Rigidbody>()) {
        // A force over one step: the push the spikes give, back and a little up.
        body->addForce(engine::Vec3(0.0, 0.0, -kSpikeBackward) + engine::Vec3(0.0, kSpikeUp, 0.0));
    }
    if (engine::Component* animation = animationOf(&spike)) animation->setEnabled(false);
    if (engine::Object* first = engine::findObjectWithTag("Sspikes")) first->setActive(false);
    setActive(rcpanel, false);
    setActive(FailText, true);
    engine::Application::setListenerVolume(0.0f);
    // Cues: heard over the listener volume the failure has just set to 0.
    engine::Audio::playOneShot(game::sounds::kSpike, 1.0, engine::SoundGroup::Cue);
    engine::Audio::playOneShot(game::sounds::kFail, 0.8, engine::SoundGroup::Cue);
    startRoutine(spikeFail());
}

engine::Routine Player_Panels::spikeFail() {
    co_await engine::WaitSeconds{kSpikeFailDelay};
    setActive(FailPanel, true);
    AdCalling::showAd("gp");
    // Slowed only after the wait: at 0.001 the five scaled seconds would last 5000 real ones.
    engine::Time::setTimeScale(kFailedTimeScale);
}

void Player_Panels::restart_car() {
    if (!spawn_pos) return;
    transform().setPosition(spawn_pos->transform().position());
    transform().setRotation(spawn_pos->transform().rotation());
}
