/*
 * Reveals a text element's own text through a timed routine, and resets a showroom object's height
 * when it is disabled. awake has to copy the text before emptying the element, because playText
 * reads only that copy.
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
    for (std::size_t i = 0; i < story.size();) {
        // Bytes of the form 10xxxxxx continue a character, so for a two-byte one next moves from i
        // + 1 to i + 2 and both bytes are appended together.
        std::size_t next = i + 1;
        while (next < story.size() && (static_cast<unsigned char>(story[next]) & 0xC0) == 0x80) ++next;
        if (txt) txt->text = txt->text.str() + story.substr(i, next - i);
        i = next;
        co_await engine::WaitSeconds{kCharacterSeconds};
    }
}

void CarSelectPositions::onDisable() {
    const engine::Vec3 at = transform().position();
    transform().setPosition({at.x, kHeight, at.z});
}
