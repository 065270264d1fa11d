/*
 * Runs the end of a level as a chain: the car entering the trigger is stopped and paid, a points
 * panel opens after a delay, three bars fill one after another, and a last routine shows the
 * closing panel and advances the stored progress. Three stage flags tell update() which bar is
 * running. The counting helper leaves the whole units reached in dumpingvalue, which update()
 * credits and adds to the total when a bar is full. Cash thus reaches the store in four parts, the
 * level payment first.
 */
#include "game/parkingbar_script.h"

#include <string>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/key_value_store.h"
#include "engine/random.h"
#include "engine/time.h"
#include "game/progress.h"
#include "game/scene_objects.h"
#include "game/sounds.h"
#include "game/track.h"
#include "mediation/ad_calling.h"
#include "physics/collider.h"
#include "physics/rigidbody.h"
#include "sdk/a_game_utils.h"

using game::setActive;

namespace {
bool ratingLevel(int level) { return level == 0 || level == 4 || level == game::kLevelCount - 1; }
}  // namespace

// The extras are alternatives and do not add up: level 8 gets the middle extra, level 9 only the
// top one, and levels below 5 the base alone.
int ParkingbarScript::payment(int level) {
    int amount = kBasePayment;
    if (level >= 5 && level <= 8)
        amount += kMiddleTierExtra;
    else if (level >= 9)
        amount += kTopTierExtra;
    return amount;
}

// The targets come from one random sequence, so changing the order of the draws would change all
// three for the same random state.
void ParkingbarScript::awake() {
    // Drawn in this order: time, stunts, bonus.
    Timer = engine::Random::range(20, 101);
    stunter = engine::Random::range(30, 150);
    bonuser = engine::Random::range(10, 50);
}

void ParkingbarScript::credit(int amount) {
    engine::Prefs::setInt(game::keys::kCash,
                          game::keys::saturatingAdd(engine::Prefs::getInt(game::keys::kCash), amount));
}

void ParkingbarScript::onTriggerEnter(engine::Object& other) {
    if (!other.compareTag("Player")) return;
    physics::Rigidbody* body = nullptr;
    // The collider may belong to a child of the car, so its attached body is tried first and the
    // object's own body is the fallback.
    if (auto* collider = other.getComponent<physics::Collider>()) body = collider->attachedRigidbody();
    if (!body) body = other.getComponent<physics::Rigidbody>();
    // A kinematic body no longer answers to forces, which holds the car in place; HandleTyreGrip
    // also stops adding its own.
    if (body) body->setKinematic(true);
    if (anim) {
        anim->setBool("cal", false);
        anim->object().setActive(false);
    }
    setActive(rccam, false);
    setActive(finalCam, true);
    setActive(shashka, true);
    setActive(rcpanel, false);
    // Paid at once, while the stored number is still that of the level just driven; completed()
    // advances it later.
    credit(payment(engine::Prefs::getInt(game::keys::kLevelNumber)));
    engine::Audio::playOneShot(game::sounds::kFanfare);
    startRoutine(showPoints());
}

void ParkingbarScript::onTriggerExit(engine::Object&) {
    if (anim) anim->setBool("Paint", true);
    if (PBar) PBar->setValue(0.0);
    setActive(ParkingBar, false);
}

engine::Routine ParkingbarScript::showPoints() {
    co_await engine::WaitSeconds{kPointsDelay};
    setActive(PointsPanel, true);
    // Set only after the panel is on, so the first bar does not start filling unseen.
    tslider = true;
}

// The target test comes before the step, so a bar that fills in one frame reports true in the
// next. The amount is read back from the bar and not taken from the target: 49.6 plus a step of
// 0.6 gives 50.2, and 50 is paid.
bool ParkingbarScript::count(engine::Slider* bar, double rate, engine::Text* text, int target) {
    if (!bar) return false;  // a scene without the bar never ends the stage
    if (bar->value() >= double(target)) return true;
    const int shownBefore = int(bar->value());
    bar->setValue(bar->value() + rate * engine::Time::deltaTime());
    dumpingvalue = int(bar->value());
    // Whole-number division finds a crossed multiple. If kTickEvery were 5, going from 4 to 5
    // would change 0 to 1 and tick, while 5 to 6 would stay silent; several multiples crossed in
    // one frame give one tick.
    if (dumpingvalue / kTickEvery != shownBefore / kTickEvery) engine::Audio::playOneShot(game::sounds::kTick, 0.6);
    if (text) text->text = std::string("+").append(std::to_string(dumpingvalue));
    return false;
}

void ParkingbarScript::update() {
    // The else-if chain runs one stage per frame. A stage lowers its own flag in the same call
    // that credits its amount, so no stage is paid twice.
    if (tslider) {
        if (!count(TimeSlider.get(), kTimeRate, TTimeText.get(), Timer)) return;
        tslider = false;
        sslider = true;
        credit(dumpingvalue);
        cashnmber += dumpingvalue;
    } else if (sslider) {
        if (!count(StuntsSlider.get(), kStuntsRate, SStuntsText.get(), stunter)) return;
        sslider = false;
        bslider = true;
        credit(dumpingvalue);
        cashnmber += dumpingvalue;
    } else if (bslider) {
        if (!count(BonusSlider.get(), kBonusRate, BBonusText.get(), bonuser)) return;
        bslider = false;
        cashnmber += dumpingvalue;
        if (cashEarned) cashEarned->text = std::string(" ").append(std::to_string(cashnmber));
        credit(dumpingvalue);
        startRoutine(completed());
    }
}

engine::Routine ParkingbarScript::completed() {
    co_await engine::WaitSeconds{kCompletedDelay};
    setActive(PointsPanel, false);
    // Read before the transaction below raises the number, so the rating choice concerns the level
    // just finished.
    const int level = engine::Prefs::getInt(game::keys::kLevelNumber);
    // On a rating level the completion panel and its ad wait for the player's answer in
    // rate_later() or rate_now().
    if (ratingLevel(level)) {
        setActive(RateusPanel, true);
    } else {
        setActive(CompletePanel, true);
        AdCalling::showAd("gp");
    }
    // Lowered after the first pass, so a second run of this routine cannot advance the level
    // again.
    if (unlockL) {
        engine::Prefs::Transaction completion;  // the level played on and the level opened, together
        const int next = game::keys::saturatingAdd(engine::Prefs::getInt(game::keys::kLevelNumber), 1);
        engine::Prefs::setInt(game::keys::kLevelNumber, next);
        // Progress is only raised. Finishing level 4 with compare at 4 makes both values 5;
        // replaying level 2 with compare at 9 stores level 3 and leaves 9.
        if (engine::Prefs::getInt(game::keys::kCompare) < next) engine::Prefs::setInt(game::keys::kCompare, next);
    }
    unlockL = false;
    // The sound stays off until something raises the volume again, as the main menu does when it
    // starts.
    engine::Application::setListenerVolume(0.0f);
}

void ParkingbarScript::rate_later() {
    setActive(RateusPanel, false);
    setActive(CompletePanel, true);
    AdCalling::showAd("gp");
}

void ParkingbarScript::rate_now() {
    // The wait is started before the link opens; the panels then change in rated(), with the same
    // closing steps as rate_later().
    startRoutine(rated());
    AGameUtils::rateUsLink();
}

engine::Routine ParkingbarScript::rated() {
    co_await engine::WaitSeconds{kRatedDelay};
    setActive(RateusPanel, false);
    setActive(CompletePanel, true);
    AdCalling::showAd("gp");
}
