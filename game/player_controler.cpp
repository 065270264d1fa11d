/*
 * Trigger volumes and the car reset switch a stunt on and off through `checker`, and while it is
 * set the frame update steers the camera towards the viewpoint chosen by `switcher`. The timer
 * routines run beside this and share `switcher` with it. They write neither `checker` nor the time
 * scale, which only the start volume, endStunt and awake touch.
 */
#include "game/player_controler.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/time.h"
#include "physics/cameras.h"

void Player_Controler::awake() {
    checker = false;
    switcher = 0;
}

void Player_Controler::chaseCamera(bool on) {
    if (!Player_Car_Camera) return;
    if (auto* chase = Player_Car_Camera->getComponent<physics::ChaseCamera>()) chase->setEnabled(on);
    if (auto* follow = Player_Car_Camera->getComponent<physics::SmoothFollowCamera>()) follow->setEnabled(!on);
}

void Player_Controler::onTriggerEnter(engine::Object& other) {
    if (other.compareTag("start_stunt")) {
        chaseCamera(false);
        checker = true;
        engine::Time::setTimeScale(kStuntTimeScale);
    }
    if (other.compareTag("End_stunt")) endStunt();
}

void Player_Controler::endStunt() {
    chaseCamera(true);
    checker = false;
    // The remainder keeps the viewpoint within 0..2: after 2 comes (2 + 1) % 3 = 0.
    switcher = (switcher + 1) % 3;
    engine::Time::setTimeScale(1.0);
}

void Player_Controler::carReset() {
    // Without this test a reset outside a stunt would still move the viewpoint on.
    if (checker) endStunt();
}

void Player_Controler::update() {
    if (!checker || !Player_Car_Camera) return;
    const engine::Ref<engine::Object>& point = switcher == 0   ? stunt_point_One
                                               : switcher == 1 ? Stunt_Point_Two
                                                               : Stunt_Point_Three;
    if (point) {
        engine::Transform& camera = Player_Car_Camera->transform();
        // A frame of 0.02 s covers 3.0 * 0.02 = 0.06 of the remaining way. Above a third of a
        // second the product would pass 1, and the clamp makes the camera land on the viewpoint.
        const double factor = std::clamp(kGlide * engine::Time::deltaTime(), 0.0, 1.0);
        camera.setPosition(glm::mix(camera.position(), point->transform().position(), factor));
        camera.setRotation(glm::slerp(camera.rotation(), point->transform().rotation(), factor));
        camera.lookAt(transform().position());
    }
    if (switcher == 0) startRoutine(firstTimer());
}

engine::Routine Player_Controler::firstTimer() {
    co_await engine::WaitSeconds{kViewpointSeconds};
    // Assigned rather than counted up, because overlapping chains would otherwise each add a step.
    switcher = 1;
    startRoutine(secondTimer());
}

engine::Routine Player_Controler::secondTimer() {
    co_await engine::WaitSeconds{kViewpointSeconds};
    switcher = 2;
    startRoutine(thirdTimer());
}

engine::Routine Player_Controler::thirdTimer() {
    co_await engine::WaitSeconds{kViewpointSeconds};
    switcher = 0;
    chaseCamera(true);
}
