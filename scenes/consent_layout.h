// Where the consent, privacy and withdrawal pictures put what the buttons and labels over them
// must meet. The pictures are asset files drawn for these rectangles (the demo's by consentgen),
// and the scene builders lay their buttons and labels on the same rectangles.
//
// Boxes are in canvas units from the picture's centre (x right, y up), like ui::Box; a picture is
// drawn at the size of its panel, one pixel per canvas unit.
#pragma once

#include "scenes/ui_parts.h"

namespace scenes::layout {

// The consent screen: both consent pictures cover the whole canvas.
inline constexpr ui::Box kConsentScreen{{0, 0}, {1280, 720}};
inline constexpr ui::Box kConsentText{{0, -10}, {1120, 230}};   // the privacy text's labels
inline constexpr ui::Box kConsentTick{{-500, -240}, {80, 80}};  // the tick box (tick and untick)
inline constexpr ui::Box kConsentOk{{460, -240}, {240, 90}};    // the confirm button

// The menu's privacy panel, centred on the canvas.
inline constexpr ui::Box kPrivacyPanel{{0, 0}, {1000, 600}};
inline constexpr ui::Box kPrivacyText{{0, 10}, {900, 380}};

// The menu's consent-withdrawal panel, centred on the canvas.
inline constexpr ui::Box kWithdrawPanel{{0, 0}, {800, 420}};

}  // namespace scenes::layout
