/*
 * Switches the consent panels and writes the player's answer to the preference store. A start may
 * first ask for the boot scene, yet it goes on to start both picture routines in either case. What
 * the unticked panel does is settled later, by the value the store holds when its picture has
 * arrived. The buttons act on their own: two swap the panels, the others write the key.
 */
#include "boot/ads_consent_first_controller.h"

#include "boot/asset_files.h"
#include "engine/key_value_store.h"
#include "engine/process_state.h"
#include "engine/scene.h"
#include "sdk/ad_event.h"

int AdsConsentFirstController::firstcount = 0;

namespace {
const bool registered = engine::ProcessState::add([] { AdsConsentFirstController::firstcount = 0; });

constexpr int kBootScene = 1;

bool consentGiven() { return engine::Prefs::getInt(AdsConsentFirstController::kConsentKey) != 0; }

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

void AdsConsentFirstController::start() {
    if (firstcount == 0) {
        // Set before the consent test, so a start without consent uses up the automatic jump too:
        // a later start in the same process stays on its screen even if the key is 1 by then.
        firstcount = 1;
        if (consentGiven()) engine::SceneManager::load(kBootScene);
    }
    imagePath1 = boot::assetAddress("ConsentS1.jpg");
    imagePath2 = boot::assetAddress("ConsentS2.jpg");
    // The condition is evaluated after the download, not here, so an answer stored while the
    // picture is loading still counts.
    startRoutine(boot::loadPicture(imagePath1, consentad_untickpanel, [] { return !consentGiven(); }));
    // Without a condition this panel gets its sprite but keeps its state; On_tickbutton is what
    // shows it.
    startRoutine(boot::loadPicture(imagePath2, consenttad_tickpanel, nullptr));
}

void AdsConsentFirstController::On_tickbutton() {
    setActive(consenttad_tickpanel, true);
    setActive(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
    setActive(consenttad_tickpanel, false);
    setActive(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_consentokbutton() {
    engine::Prefs::setInt(kConsentKey, 1);
    engine::SceneManager::load(kBootScene);
}

void AdsConsentFirstController::On_consentokMainbutton() {
    engine::Prefs::setInt(kConsentKey, 1);
    sdk::reportAdEvent("Main Menu Consent Check");
}

void AdsConsentFirstController::On_withdraw() {
    engine::Prefs::setInt(kConsentKey, 0);
    sdk::reportAdEvent("Main Menu Consent UnCheck");
}
