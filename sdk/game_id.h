// GameId: a scene object that persists the build's game identifier.
//
// The identifier prefixes the names of the asset files ("<gameid>UserDetails.xml"). The scene
// sets `gameid`; when the object is created the value is written to the log and stored under
// "GameId". A boot controller that read the key before this object was created uses the value
// stored by the previous run.
#pragma once

#include <string>

#include "engine/behaviour.h"

class GameId : public engine::Behaviour {
public:
    std::string gameid;  // set in the scene; "" by default

    void awake() override;
};
