/*
 * Logs the scene's identifier, then stores it, even when empty.
 */
#include "sdk/game_id.h"

#include "engine/log.h"
#include "sdk/utils_qrt_sdk.h"

void GameId::awake() {
    engine::Log::write(gameid);
    UtilsQrtSdk::setStringValue("GameId", gameid);
}
