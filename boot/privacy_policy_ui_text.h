// Privacy_PolicyUIText: the privacy-policy labels of a screen and the banner around the privacy
// panel.
//
// The decrypted text of "UserContent.txt" is read at most once per process and kept in `result`:
// the consent screen (build index 0) reads it only when it is going to ask for consent ("ConsentAd"
// 0); any other screen fills its labels from `result` when the text was asked for before, and reads
// it otherwise. A missing file prints "filenotfound"; a text that does not decrypt shows as empty
// labels. OnPrivacyClick and PrivacyEnd are bound to the buttons that open and close the panel.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui.h"

class Privacy_PolicyUIText : public engine::Behaviour {
public:
    // The decrypted privacy text; "" until read.
    static std::string result;
    // The text has been asked for in this process.
    static bool check;

    std::vector<engine::Ref<engine::Text>> privacyUI;  // every label that shows the text
    std::string filePath;                              // location of "UserContent.txt"

    void start() override;

    // Reads and decrypts the text into `result`, then fills the labels.
    void onloadprivacycontent();
    // Every label shows `result`.
    void loadtext_to_ui();
    // The privacy panel opens: the mediated banner goes.
    void OnPrivacyClick();
    // The privacy panel closes: the mediated banner comes back.
    void PrivacyEnd();

private:
    engine::Routine loadContent();
};
