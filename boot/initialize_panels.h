// InitializePanels: fills the menu's privacy panel and consent-withdrawal panel with their
// pictures ("PrivacyPanel.jpg", "WithDrawpanel.jpg") when it is created, one after the other.
//
// The privacy panel is switched on once its picture shows (it sits inside the privacy popup, so
// it appears when the popup opens); the withdrawal panel keeps its state. Each location is printed
// before it is fetched; a missing picture prints "filenotfound" and leaves its panel bare.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"

class InitializePanels : public engine::Behaviour {
public:
    engine::Ref<engine::Object> PrivacyPanel;   // has an Image
    engine::Ref<engine::Object> WithdrawPanel;  // has an Image
    std::string imagePath1;                     // location of the privacy picture
    std::string imagePath2;                     // location of the withdrawal picture

    void awake() override;

private:
    engine::Routine loadPictures();
};
