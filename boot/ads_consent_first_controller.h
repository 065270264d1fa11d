// AdsConsentFirstController: the ad-consent screen of the app's first scene (build index 0) and
// the consent buttons of the menu.
//
// The answer is kept under "ConsentAd" (1 agreed, 0 withdrawn or never asked). On the first start
// in a process the controller opens the boot scene (build index 1) at once when consent was given
// in an earlier run; otherwise the player ticks, confirms and the boot scene opens. Every start
// loads the two consent pictures ("ConsentS1.jpg" unticked, "ConsentS2.jpg" ticked) into their
// panels; the unticked panel is switched on only while "ConsentAd" is 0, so a menu shows it again
// after a withdrawal. The key decides only whether the screen is shown: no ad request reads it.
//
//     consent->consentad_untickpanel = untick;   // the scene builder wires both panels
//     consent->consenttad_tickpanel = tick;      // and binds On_tickbutton, On_consentokbutton, ...
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class AdsConsentFirstController : public engine::Behaviour {
public:
    // Persisted key of the answer.
    static constexpr const char* kConsentKey = "ConsentAd";

    // 0 until the first start of a consent controller in this process, then 1.
    static int firstcount;

    engine::Ref<engine::Object> consentad_untickpanel;  // the screen without the tick (has an Image)
    engine::Ref<engine::Object> consenttad_tickpanel;   // the screen with the tick (has an Image)
    std::string imagePath1;                             // where the unticked picture was fetched from
    std::string imagePath2;                             // where the ticked picture was fetched from

    void start() override;

    void On_tickbutton();
    void On_Untickbutton();
    // The consent screen's confirm button: stores the consent and opens the boot scene.
    void On_consentokbutton();
    // The menu's consent button: stores the consent and reports "Main Menu Consent Check".
    void On_consentokMainbutton();
    // The menu's withdrawal button: stores 0 (the next launch asks again) and reports
    // "Main Menu Consent UnCheck".
    void On_withdraw();
};
