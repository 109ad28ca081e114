#pragma once
// The controller of the relay test scene, on a networked object of the scene: creates the
// relay and starts as host (then publishes the join code in the lobby's start key), or
// joins the relay by the code and starts as client; keeps the on-screen console and sends
// the two test messages (to the server, then from the server to every client).
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/ui/Text.h"
#include "platform/online/Netcode.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Ctrl_PruebaNetcode : public platform::NetworkBehaviour {
public:
    static constexpr const char* KEY_START_GAME = "KEY_START_GAME";
    static constexpr std::uint32_t kAddMsgServerRpcId = 3297496047u;
    static constexpr std::uint32_t kAddMsgClientRpcId = 2519718108u;
    static constexpr int kMaxConnections = 3;
    static constexpr const char* kConnectionType = "dtls";
    // The longest message text accepted, in UTF-16 code units.
    static constexpr std::size_t kMaxMessageUnits = 200;

    eng::Ref<eng::Text> txtConcola;
    eng::Ref<platform::NetworkManager> netManager;   // the scene's network manager

    void Awake() override { RegisterHandlers(); }
    void Start() override { IniciarRelay(); }

    void IniciarRelay();
    eng::Sequence InitRelay();
    // Yields the join code, or nullopt after a relay failure (already logged and shown).
    eng::Sequence CreateRelay(std::function<void(std::optional<std::string>)> yield);
    eng::Sequence JoinRelay(std::string sCode);
    void AddMsg(const std::string& sMsg);
    void ClickCambiarNum();
    void CLickRPCButton();
    void AddMsgServerRpc(std::optional<std::string> sMsg);
    void AddMsgClientRpc(std::optional<std::string> sMsg);

private:
    static void RegisterHandlers();
    eng::Sequence PublishStartKey(std::string code);
    void OnServerMessage(std::optional<std::string> sMsg, platform::ClientId sender);
    void OnClientMessage(std::optional<std::string> sMsg);
    void ShowRelayFailure(const std::string& what, const std::string& error);
};
