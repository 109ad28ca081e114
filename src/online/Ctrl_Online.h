#pragma once
// Keeps one instance alive across scene loads; a second copy removes itself.
#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/online/OnlineTypes.h"

#include <optional>

class Ctrl_Online : public eng::Component {
public:
    static inline eng::Ref<Ctrl_Online> Instance;
    std::optional<platform::Lobby> lobbyAct;   // kept for the bench; nothing reads it

    void Awake() override;
};
