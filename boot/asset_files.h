// Asset files of the boot and consent screens: where they are, and the routine that shows one of
// their pictures.
//
// Their names carry the build's game identifier (the value stored under "GameId") in front:
// assetPath("Disclaimer.png") is "<asset folder>/<GameId>Disclaimer.png". Off Android they are
// fetched as "file:///" addresses.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace boot {

// "<asset folder>/<GameId><name>".
std::string assetPath(std::string_view name);
// What the web-request facility fetches for an asset: the path on Android, "file:///" and the
// path on other platforms.
std::string assetAddress(std::string_view name);

// Reads an asset text as the platform does (on Android through the web-request facility, elsewhere
// straight from the file) into `text`. On a failure it prints "filenotfound" and leaves it empty.
engine::Routine readAssetText(std::string name, std::shared_ptr<std::optional<std::string>> text);
// Reads an encrypted asset text as readAssetText does and decrypts it with the configuration
// pass phrase; a text that does not decrypt gives "".
engine::Routine readEncryptedAssetText(std::string name, std::shared_ptr<std::optional<std::string>> text);

// Fetches a picture and, when the target has an image, enables it with a sprite of the whole
// picture (pivot at the centre, 128 pixels per unit). Then it asks `activate` whether to switch
// the target on; an empty one leaves the target as it is. On an error it prints "filenotfound"
// followed by the error text and leaves the target alone.
engine::Routine loadPicture(std::string address, engine::Ref<engine::Object> target, std::function<bool()> activate);

}  // namespace boot
