#pragma once
// The networked test player: one per connected device, spawned by the networking layer
// from the scene's player template. Shows its networked number, which only its owner
// writes, and moves left and right under A and D on the owner's device.
#include "engine/Object.h"
#include "engine/scene/TextMesh.h"
#include "platform/online/Netcode.h"

#include <cstdint>

class Ctrl_PlayerNetcode : public platform::NetworkBehaviour {
public:
    static constexpr float kSpeed = 3.0f;   // units per second

    // The player this device owns; none before it spawns and after it despawns.
    static inline eng::Ref<Ctrl_PlayerNetcode> myPlayer;

    eng::Ref<eng::TextMesh> txtNum;
    platform::NetworkVariable<std::int32_t> iNum{1, platform::NetworkVariableReadPermission::Everyone,
                                                 platform::NetworkVariableWritePermission::Owner};

    Ctrl_PlayerNetcode() { RegisterNetworkVariable(iNum); }

    void OnNetworkSpawn() override;
    void OnNetworkDespawn() override;
    void Update() override;
    void CambiarNum();
};
