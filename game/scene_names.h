// The names of the two game scenes, which the menu and the gameplay controller load singly.
#pragma once

namespace game {

inline constexpr const char* kMenuSceneName = "GUI";           // build index 4
inline constexpr const char* kGameplaySceneName = "GamePlay";  // build index 5

}  // namespace game
