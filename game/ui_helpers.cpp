/*
 * Types a text element's story out from a routine begun in awake, with shown_ as the progress that
 * playText and showWhole share, and resets a showroom object's height on disable.
 */
#include "game/ui_helpers.h"

#include "engine/object.h"

void UITextTypeWriterF::awake() {
    txt = object().getComponent<engine::Text>();
    if (!txt) return;
    story = txt->text.str();
    txt->text = "";
    startRoutine(playText());
}

engine::Routine UITextTypeWriterF::playText() {
    // Whole UTF-8 characters: a multi-byte one is never shown half.
    while (shown_ < story.size()) {
        // Continuation bytes look like 10xxxxxx: for C3 A9, next moves from 1 to 2 and both bytes
        // appear together.
        std::size_t next = shown_ + 1;
        while (next < story.size() && (static_cast<unsigned char>(story[next]) & 0xC0) == 0x80) ++next;
        if (txt) txt->text = txt->text.str() + story.substr(shown_, next - shown_);
        shown_ = next;
        co_await engine::WaitSeconds{kCharacterSeconds};
    }
}

void UITextTypeWriterF::showWhole() {
    if (shown_ >= story.size()) return;
    if (txt) txt->text = txt->text.str() + story.substr(shown_);
    // Also ends playText's loop when it next resumes.
    shown_ = story.size();
}

void CarSelectPositions::onDisable() {
    const engine::Vec3 at = transform().position();
    transform().setPosition({at.x, kHeight, at.z});
}
