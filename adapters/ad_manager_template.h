// The ad manager object: the one object, created once by the boot after the configuration has
// been parsed, that carries the mediation controller and every network adapter.
//
// It survives every scene load. Its parts are created together, so each has published its live
// instance (and registered with mediation) before the object's first frame, that is before the
// first scene can ask for an ad; the controller comes first, so adapters find it.
//
//     marquonlocal->admanagerprefab = adapters::createAdManager;   // Marquonlocal::ObjectTemplate
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace adapters {

// Name of the ad manager object.
inline constexpr const char* kAdManagerName = "AdManager";

// Creates the ad manager object at `position` (world space); it keeps itself across scene loads.
engine::Object* createAdManager(engine::Vec3 position);

}  // namespace adapters
