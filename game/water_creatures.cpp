/*
 * Drives the water's fish, walkers and waves, and their reactions to the car. Moving_obj_AI,
 * CharterScript and WaveActiveAi move things in update, scaling each step by the frame time, while
 * AnimationAI and Animation_control answer trigger contacts and use a routine to change the
 * animation back after a wait. CharterScript's update needs the waypoint list its start builds,
 * and Animation_control disables a CharterScript found on its own object. Fish_Flock's statics are
 * shared by every flock.
 */
#include "game/water_creatures.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/random.h"
#include "engine/time.h"

int Fish_Flock::tank_size = Fish_Flock::kTankSize;
int Fish_Flock::num_fish = Fish_Flock::kFishCount;
std::array<engine::Ref<engine::Object>, Fish_Flock::kFishCount> Fish_Flock::allfish;

namespace {
// Puts the shared statics back to their starting values; another mutable static in Fish_Flock
// would need its line here too.
const bool registered = engine::ProcessState::add([] {
    Fish_Flock::tank_size = Fish_Flock::kTankSize;
    Fish_Flock::num_fish = Fish_Flock::kFishCount;
    Fish_Flock::allfish = {};
});

// Shorter vectors than this are treated as having no direction to turn to.
constexpr double kTiny = 1e-9;
}  // namespace

// ---- Moving_obj_AI

void Moving_obj_AI::update() {
    if (!target_car || !target_car->activeInHierarchy()) target_car = engine::findObjectWithTag("Player");
    if (!target_car) return;  // no car in the scene: nothing to chase this frame
    const engine::Vec3 target = target_car->transform().position();
    const double d = glm::distance(target, transform().position());
    // attack is a latch that nothing here clears: a fish that turned at 30 m and then came within
    // 20 m no longer turns when the car is back at 30 m.
    if (d >= kTurnDistance && !attack) {
        if (glm::length(target - transform().position()) > kTiny) transform().lookAt(target);
        engine::Log::write("Fish is moving toward car");
    }
    if (d < kTurnDistance) {
        attack = true;
        engine::Log::write("Fish is not moving toward car");
    }
    // Distance is measured from this object, though moving_Obj is what moves. Between 25 and 80 m
    // a fish can both turn and swim.
    if (d < kSwimDistance && moving_Obj) {
        engine::Transform& swimmer = moving_Obj->transform();
        swimmer.setPosition(swimmer.position() + swimmer.forward() * (speed * engine::Time::deltaTime()));
    }
}

void Moving_obj_AI::onCollisionEnter(engine::Object&) {
    attack = true;
    if (!moving_Obj) return;
    const engine::Quat q = transform().rotation();
    moving_Obj->transform().setRotation(engine::quatFromEuler(glm::degrees(engine::Vec3(q.x, q.y + 5.0, q.z))));
}

// ---- AnimationAI and Animation_control

void AnimationAI::onTriggerEnter(engine::Object& other) {
    if (!other.compareTag("Player") || !anim) return;
    anim->play("biteLow");
    startRoutine(bite());
}

engine::Routine AnimationAI::bite() {
    if (anim) anim->play("biteLow");
    co_await engine::WaitSeconds{kBiteSeconds};
    if (anim) anim->play("swim");
}

// The walker stops even when anim is null.
void Animation_control::onTriggerEnter(engine::Object& other) {
    if (!other.compareTag("Player")) return;
    if (anim) anim->setBool("SwitchAnim", true);
    startRoutine(switchBack());
    if (auto* walker = object().getComponent<CharterScript>()) walker->setEnabled(false);
}

engine::Routine Animation_control::switchBack() {
    co_await engine::WaitSeconds{kSwitchSeconds};
    if (anim) anim->setBool("SwitchAnim", false);
}

// ---- CharterScript

void CharterScript::start() {
    Targets.clear();
    if (pathsGiven)
        for (engine::Object* child : pathsGiven->children()) Targets.emplace_back(child);
    counter = 0;
}

void CharterScript::update() {
    // An empty list stops here, as does a waypoint that no longer exists, so the walk then stands
    // still.
    if (counter < 0 || counter >= int(Targets.size()) || !Targets[std::size_t(counter)]) return;
    const double dt = engine::Time::deltaTime();
    engine::Transform& own = transform();
    const engine::Vec3 waypoint = Targets[std::size_t(counter)]->transform().position();
    const engine::Vec3 toward = waypoint - own.position();
    // Turns by a share of the remaining angle: speed 2 and a 0.02 s frame give 4%. The clamp keeps
    // a long frame from turning past the waypoint.
    if (glm::length(toward) > kTiny)
        own.setRotation(glm::slerp(own.rotation(), engine::lookRotation(toward), std::clamp(speed * dt, 0.0, 1.0)));
    hit = physics::Physics::raycast(own.position() + frontoffSets, own.forward(), kLookAhead);
    // Leaving after the turn but before the step means a blocked walker still turns toward its
    // waypoint.
    if (hit && hit->object().name() == kStopper) return;

    const engine::Vec3 here = own.position();
    const double step = speed * dt;
    const double left = glm::distance(here, waypoint);
    // Landing exactly on a waypoint within one step prevents overshooting, and also avoids
    // dividing by a zero distance.
    own.setPosition(left <= step ? waypoint : here + (waypoint - here) / left * step);
    const double now = glm::distance(own.position(), waypoint);
    if (now < kReached && !isComplete) {
        if (counter == int(Targets.size()) - 1)
            isComplete = true;
        else
            ++counter;
    }
    // Runs in the same frame that reached the last waypoint, so three waypoints go 0, 1, 2 and
    // back to 0 without a pause.
    if (isComplete && glm::distance(own.position(), Targets[std::size_t(counter)]->transform().position()) < kReached) {
        isComplete = false;
        counter = 0;
    }
}

// ---- WaveActiveAi

void WaveActiveAi::start() {
    invokeRepeating("toggle", kFirstToggle, repeat_time, [this] { toggle(); });
}

void WaveActiveAi::toggle() {
    if (!wave) return;
    if (!wave->activeSelf()) {
        wave->setActive(true);
    } else {
        wave->setActive(false);
        // Undoes the drift, so the next showing starts from the parent's origin again.
        wave->transform().setLocalPosition(engine::Vec3(0.0));
    }
}

// At the default speed and interval, a wave drifts about 0.5 * 10 = 5 m before it is switched off.
void WaveActiveAi::update() {
    if (!wave || !wave->activeInHierarchy()) return;
    engine::Transform& moved = wave->transform();
    moved.setPosition(moved.position() - moved.forward() * (speed * engine::Time::deltaTime()));
}

// ---- Fish_Flock

void Fish_Flock::start() {
    if (!fish_prefeb) return;
    // The second bound keeps a raised num_fish from writing past the end of allfish.
    for (int i = 0; i < num_fish && i < kFishCount; ++i) {
        const int x = engine::Random::range(-tank_size, tank_size);
        const int y = engine::Random::range(-tank_size, tank_size);
        const int z = engine::Random::range(-tank_size, tank_size);
        engine::Object* fish = fish_prefeb();
        if (!fish) continue;
        // The points lie around the world origin, wherever the flock's own object stands.
        fish->transform().setPosition({double(x), double(y), double(z)});
        fish->transform().setRotation(engine::identityRotation());
        allfish[std::size_t(i)] = fish;
    }
}
