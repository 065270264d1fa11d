#include "game/player_panels.h"

#include "engine/process_state.h"

Player_Panels* Player_Panels::Player_CarScript = nullptr;

namespace {
const bool registered = engine::ProcessState::add([] { Player_Panels::Player_CarScript = nullptr; });
}  // namespace

void Player_Panels::onEnable() { Player_CarScript = this; }

void Player_Panels::onDisable() {
    if (Player_CarScript == this) Player_CarScript = nullptr;
}

void Player_Panels::onTriggerEnter(engine::Object& other) {
    if (other.compareTag("Spawn")) spawn_pos = &other;
}

void Player_Panels::restart_car() {
    if (!spawn_pos) return;
    transform().setPosition(spawn_pos->transform().position());
    transform().setRotation(spawn_pos->transform().rotation());
}
