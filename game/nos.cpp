/*
 * A car's contact with a pickup raises a shared flag, and the per-frame updates then widen the
 * main camera's view until one of them lowers the flag. The camera's field of view itself carries
 * the progress from frame to frame, so the pickups work on one common value. A separate behaviour
 * lights a decoration once at start.
 */
#include "game/nos.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/trace.h"
#include "game/sounds.h"
#include "physics/rigidbody.h"

bool nos::NOS = false;
bool nos::NOSBACK = false;

namespace {
// Static flags outlive a scene, so their reset is registered here during static initialisation;
// the values must match the initialisers above.
const bool registered = engine::ProcessState::add([] {
    nos::NOS = false;
    nos::NOSBACK = false;
});
}  // namespace

void nos::onTriggerEnter(engine::Object& other) {
    engine::Object* parent = other.parent();
    if (!parent) return;
    // The part that touches may sit at any depth in the car, so the tag and the rigid body are
    // looked for on the topmost ancestor.
    engine::Object* root = parent;
    while (root->parent()) root = root->parent();
    engine::Log::write("Nos :" + root->name());
    if (!root->compareTag("Player")) return;
    if (auto* body = root->getComponent<physics::Rigidbody>())
        body->addForce(transform().forward() * (kPush * engine::Time::deltaTime()), physics::ForceMode::Acceleration);
    NOS = true;
    NOSDESTROY();
    engine::Audio::playOneShot(game::sounds::kBoost);
    engine::Log::write("Nos");
}

void nos::NOSDESTROY() {
    if (auto* picture = object().getComponent<engine::SpriteRenderer>()) picture->setEnabled(false);
}

void nos::update() {
    if (!NOS) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Log::write("NOS :" + engine::Trace::number(camera->fieldOfView));
    // At a factor of 1 the view is at Max exactly (a + (b - a) need not round to b).
    const double factor = std::clamp(double(t), 0.0, 1.0);
    // Each frame closes a share of the remaining gap: from 60 toward 75 at factor 0.01 the view
    // moves 0.15 to 60.15. The factor reaches 1 after about 9.9 scaled seconds of widening, which
    // guarantees that the end test below succeeds.
    camera->fieldOfView =
        factor >= 1.0 ? double(Max) : camera->fieldOfView + (double(Max) - camera->fieldOfView) * factor;
    t += float(engine::Time::deltaTime() * kWidening);
    if (camera->fieldOfView >= double(Max)) {
        NOS = false;
        camera->fieldOfView = kRestFieldOfView;
    }
}

void newone::start() {
    engine::Object* boost = engine::findObjectWithTag("booost");
    Bostshashka = boost;
    if (boost && !boost->children().empty()) boost->children().front()->setActive(true);
}
