#pragma once
// The controller of the lobby test scene: brings up the online services, signs in
// anonymously, and creates, lists, joins or quick-joins lobbies for the lobby panel.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "platform/online/OnlineTypes.h"

#include <string>

class Ctrl_Lobby;

class Ctrl_LobbysPruebas : public eng::Component {
public:
    static constexpr const char* KEY_START_GAME = "KEY_START_GAME";
    static constexpr const char* kLobbyName = "Lobby1";
    static constexpr int kMaxPlayers = 4;

    eng::Ref<Ctrl_Lobby> vLobby;

    void Start() override { Inicializacion(); }

    eng::Sequence Inicializacion();
    eng::Sequence ClickCreateLobby();
    eng::Sequence ClickListLobbys();
    eng::Sequence JoinLobby();
    eng::Sequence QuickJoinLobby();
    platform::Player GetPlayer();
    void JoinedLobby(const platform::Lobby& lobby);

    // The query of the list and of the newest-lobby join.
    static platform::QueryLobbiesOptions OpenLobbiesQuery();
};
