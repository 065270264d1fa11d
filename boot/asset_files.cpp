/*
 * Turns asset names into locations, and locations into texts or sprites on screen objects. The
 * routines hand back nothing directly: a text arrives in the caller's shared optional, a picture
 * in the target's Image. Callers therefore have to wait for the routine before they look at the
 * result, and a failure shows only as an untouched optional or target.
 */
#include "boot/asset_files.h"

#include "engine/application.h"
#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/web_request.h"
#include "sdk/a_game_utils.h"
#include "sdk/string_cipher.h"

namespace boot {

namespace {
constexpr double kPixelsPerUnit = 128.0;
}

std::string assetPath(std::string_view name) {
    return (engine::Files::folder(engine::Folder::Assets) / (engine::Prefs::getString("GameId") + std::string(name)))
        .string();
}

std::string assetAddress(std::string_view name) {
    const std::string path = assetPath(name);
    return engine::Application::platform() == engine::PlatformKind::Android ? path : "file:///" + path;
}

engine::Routine readAssetText(std::string name, std::shared_ptr<std::optional<std::string>> text) {
    if (engine::Application::platform() == engine::PlatformKind::Android) {
        engine::WebRequest request = engine::WebRequest::get(assetPath(name));
        co_await request;
        if (request.error().empty()) {
            *text = request.text();
        } else {
            engine::Log::write("filenotfound");
        }
        co_return;
    }
    auto read = engine::Files::readText(engine::Folder::Assets, engine::Prefs::getString("GameId") + std::string(name));
    if (read) {
        *text = std::move(*read);
    } else {
        engine::Log::write("filenotfound");
    }
}

engine::Routine readEncryptedAssetText(std::string name, std::shared_ptr<std::optional<std::string>> text) {
    co_await readAssetText(std::move(name), text);
    // A failed read leaves the optional unset and it stays so, which lets a caller tell a missing
    // file from a text that decrypts to "".
    if (*text) *text = StringCipher::Decrypt(**text, AGameUtils::Cipher_Passwords);
}

engine::Routine loadPicture(std::string address, engine::Ref<engine::Object> target, std::function<bool()> activate) {
    engine::WebRequestSettings settings;
    settings.decodePicture = true;  // on the worker: a large picture takes longer than a frame
    engine::WebRequest request = engine::WebRequest::get(address, settings);
    co_await request;
    if (!request.error().empty()) {
        engine::Log::write("filenotfound" + request.error());
        co_return;
    }
    // The texture takes the picture's own size, whatever the screen's layout expected.
    auto picture = request.picture();
    // A transfer can succeed and still deliver bytes that are no picture, so the decoded result
    // has its own check and its own error text.
    if (!picture) {
        engine::Log::write("filenotfound" + picture.error());
        co_return;
    }
    // Looked up only after the wait, because the target may have gone while the picture was
    // loading; the picture is then dropped.
    engine::Object* object = target.get();
    if (!object) co_return;
    if (auto* image = object->getComponent<engine::Image>()) {
        image->setEnabled(true);
        // At 128 pixels per unit a picture of 1280 by 720 pixels becomes a sprite of 10 by 5.625
        // units.
        image->sprite = std::make_shared<engine::Sprite>(engine::Sprite::whole(*picture, {0.5, 0.5}, kPixelsPerUnit));
    }
    // Comes after the sprite is set, so the object does not appear with its old image first. A
    // target without an Image gets here too.
    if (activate && activate()) object->setActive(true);
}

}  // namespace boot
