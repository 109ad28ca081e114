#pragma once
// The standings bar and its seat icons as the rules see them: an icon greys out when its
// seat is eliminated, and the bar refreshes at the start of every round. State only.
#include "engine/Component.h"
#include "engine/Records.h"

#include <vector>

class Player;

class Ctrl_PlayerIcon : public eng::Component {
public:
    Player* player = nullptr;
    float effectFactor = 0.0f;
    eng::Color bgColor;
    bool playerDeadShown = false;

    void DisablePlayer();
};

class Ctrl_ZonaPlayers : public eng::Component {
public:
    static Ctrl_ZonaPlayers* Instance;

    std::vector<Ctrl_PlayerIcon*> lPlayerIcons;

    void Awake() override;
    void OnDestroy() override;
    void ActualizarNumPiases() { ++refreshes_; }
    int refreshes() const { return refreshes_; }

private:
    int refreshes_ = 0;
};
