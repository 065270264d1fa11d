// MiniADdIcon_script: the cross-promotion icon of the menu and gameplay screens.
//
// It shows the icon of one of the maker's other apps (a random URL of MarquonAds::arlist on
// Android, of the arrpackages elsewhere), opens that app's store page when tapped and, when its
// object has a child, keeps rotating: the next icon loads into the child and slides in every few
// seconds of real time, so it rotates while the game is paused. Icons are cached as
// "<package>.png" in the data folder with the downloaded bytes. The close button hides the icon
// for 11 s of game time.
//
// The slide moves the object's rectangle (RectTransform::anchoredPosition) one icon width to the
// left, so the child sits one icon width to the right of the icon. Put an icon on a screen with
// promo::addMiniAdIcon; the screen binds nothing itself.
//
// Outside input is refused: a package name that could leave the data folder is treated like a
// failed fetch, and a cached icon that does not decode is deleted (fetched again next time).
#pragma once

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sprite.h"

class MiniADdIcon_script : public engine::Behaviour {
public:
    bool switchadicon = true;  // rotate icons; forced off without a child
    std::string url;           // icon on display
    std::string miniicon_url;  // store link of the app on display
    std::string tempaddpackage;
    std::shared_ptr<const engine::Mesh> quadmesh;  // for icons drawn on a mesh
    std::string switchtempaddpackage, switchurl;   // the next icon
    std::shared_ptr<const engine::Sprite> tempaddsprite, switchtempaddsprite;
    bool checkurl = false;     // an icon has been chosen and its loading started
    std::string tempurl;       // URL drawn for the next choice
    bool checkshowadd = true;  // the object can show a picture
    bool isNicon = false;      // the next icon is loaded into the child
    bool isTransicon = false;  // the slide is due and waits for the next icon
    engine::Ref<engine::Object> child;
    double journeyLength = 0.0;
    double speed = 200.0;    // canvas units per second
    double startTime = 0.0;  // real seconds
    engine::Vec3 startMarker{0.0}, endMarker{0.0};
    bool checktransition = false;
    int recursivecalls = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onGui() override;

    // The tap: the store page of the app on display.
    void OnMiniaddicon();
    // The close button: hides the icon and shows it again 11 s of game time later.
    void OnCrossbtn();
    void OnthisObject();

private:
    std::string drawUrl() const;
    void startTimers(double prepareAfter, double slideAfter);
    engine::Routine after(double seconds, bool slide);
    void ManageswitchController();
    void switchicontransitionmanager();
    void do_transition();
    void rearrangethings();
    engine::Routine loadIcon(std::string iconUrl, std::string package);
    engine::Routine cacheOnly(std::string iconUrl, std::string package);
    engine::Routine loadNextIcon(std::string iconUrl, std::string package);
    void showIcon(std::shared_ptr<const engine::Texture> texture);
    void showNext(bool shown);
    void setPosition(engine::Vec3 position);
    engine::Vec3 position() const;
};

namespace promo {

// Builds a cross-promotion icon object of `size` canvas units under `parent` (null: a root),
// anchored at `anchor` of the parent's rectangle with its pivot there too, offset by `offset`:
// the icon (tap: store page), its close button in the top-right corner and, when `rotate`, the
// child that brings the next icon in. Returns the icon object.
engine::Object* addMiniAdIcon(engine::Object* parent, engine::Vec2 anchor, engine::Vec2 offset, double size = 150.0,
                              bool rotate = true);

}  // namespace promo
