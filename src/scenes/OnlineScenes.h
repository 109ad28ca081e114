#pragma once
// The online test bench's scenes: the lobby scene ("PruebaLobby") and the relay scene
// ("PruebaNetcode") with its network manager, networked controller and player template.
namespace scenes {

inline constexpr const char* kLobbyScene = "PruebaLobby";
inline constexpr const char* kNetcodeScene = "PruebaNetcode";

void BuildLobbyScene();
void BuildNetcodeScene();

}  // namespace scenes
