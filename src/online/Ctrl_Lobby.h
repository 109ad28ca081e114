#pragma once
// The lobby panel of the lobby test scene: the lobby's texts and player rows, the host's
// heartbeat every 15 s, a poll of the lobby every 3 s, and the start hand-off to the relay
// scene (as host on the start press; as member once the lobby's start key carries a code).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/ui/Text.h"
#include "platform/online/OnlineTypes.h"

#include <optional>
#include <string>

class Ctrl_Lobby : public eng::Component {
public:
    static constexpr const char* KEY_START_GAME = "KEY_START_GAME";
    static constexpr float kHeartbeatSeconds = 15.0f;
    static constexpr float kPollSeconds = 3.0f;
    static constexpr const char* kNetcodeScene = "PruebaNetcode";

    eng::Ref<eng::Text> txtId;
    eng::Ref<eng::Text> txtNombre;
    eng::Ref<eng::Text> txtCode;
    std::optional<platform::Lobby> lobby;
    float fUltimoHearthBeat = 0.0f;
    eng::Ref<eng::Text> pfTextNamePlayer;   // the inactive row the scene shows as the pattern
    eng::Template rowTemplate;              // builds one more row like it
    eng::Ref<eng::GameObject> verticalNames;
    float fUltimoLobbyUpdate = 0.0f;
    eng::Ref<eng::GameObject> goFondo;

    void SetLobby(const platform::Lobby& shown);
    void ActualizarPlayers();
    void CheckHeartBeat();
    void LobbyUpdate();
    void PressStartGame();
    void GoGameScene();
    eng::Sequence LeaveLobby();

    void Update() override;

    // True when the signed-in player hosts the shown lobby.
    bool IsHostOfShownLobby() const;

private:
    eng::Sequence SendHeartbeat(std::string lobbyId);
    eng::Sequence Poll(std::string lobbyId);
    // One line per run of failures of a kind; a success ends the run.
    void ReportFailure(bool& reported, const std::string& what, const std::string& error);

    bool heartbeatFailing_ = false;
    bool pollFailing_ = false;
};
