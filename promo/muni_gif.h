// MUni_Gif: a GIF slot of a screen; picks a GIF house ad for its element whenever it is shown.
//
// With house ads on and GIFs listed, the slot asks the handler for a random GIF (and, when none is
// ready yet, is served by the loader later). Otherwise it shows its alternative object, if it has
// one, and switches itself off. The GIF screen (build index 2) binds its close button to
// OnSceneExitbtn.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "promo/uni_gif_image.h"

class MUni_Gif : public engine::Behaviour {
public:
    engine::Ref<UniGifImage> m_uniGifImage;    // the slot's element
    engine::Ref<engine::Object> switchAdicon;  // shown instead when GIFs are off; optional

    void onEnable() override;

    // The slot's tap.
    void OnGifaddicon();
    // The GIF screen's close button: gives back the time scale the screen held, raises mediation's
    // crossbtn and closes the screen.
    void OnSceneExitbtn();
};
