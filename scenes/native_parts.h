// Native parts: the scene objects of a native ad placement and of the boot's native popup.
//
// A placement is a panel whose own image is its background (recoloured by the placement) with
// its parts as children: icon, advertiser name, sponsored label, AdChoices mark, media view, body,
// social context and the call-to-action button; and, switched off, the "GifSplash" child that
// shows a house GIF when the network has nothing.
//
//     scenes::nativePlacement("PauseNative", pause, {{450, 0}, {340, 440}}, NativeAdtype::Pause,
//                             Adplacementtype::Pause);
#pragma once

#include "adapters/native/native_ad_test.h"
#include "engine/object.h"
#include "scenes/ui_parts.h"

namespace scenes {

NativeAdTest* nativePlacement(const char* name, engine::Object* parent, ui::Box box, NativeAdtype type,
                              Adplacementtype slot);

}  // namespace scenes
