#pragma once
// The online test bench's scenes: the lobby scene ("PruebaLobby") and the relay scene
// ("PruebaNetcode") with its network manager, networked controller and player template.
#include <string>

class Ctrl_PruebaNetcode;
namespace platform {
class NetworkManager;
}

namespace scenes {

inline constexpr const char* kLobbyScene = "PruebaLobby";
inline constexpr const char* kNetcodeScene = "PruebaNetcode";

void BuildLobbyScene();
void BuildNetcodeScene();

// One relay bench: the network manager with its player template, the networked controller,
// the console and the two buttons. Object names end in `suffix` (tests build a second one,
// a member beside the host, in the same world).
struct NetcodeBench {
    Ctrl_PruebaNetcode* controller = nullptr;
    platform::NetworkManager* manager = nullptr;
};
NetcodeBench BuildNetcodeBench(const std::string& suffix = {});

}  // namespace scenes
