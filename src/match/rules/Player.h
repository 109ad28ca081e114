#pragma once
// One seat of the match: a designers' record that lives for the whole run, so the match
// resets its per-match fields when it starts.
#include "engine/Records.h"
#include "match/rules/TrevaskStructs.h"

#include <string>
#include <vector>

struct Avatar;

class Player {
public:
    int playerId = 0;
    std::string sName;
    eng::Color color;
    eng::Color colorBordes;
    eng::Color colorBgIcono;
    bool isIA = false;
    std::vector<CombatRef> playerMoves;
    Avatar* avatar = nullptr;
    int rechargeTroops = 0;
    int rechargeTroopsTotal = 0;
    int landsInControl = 0;
    eng::Color colorArrow;
    eng::Color colorAssets;
    eng::Material matSoldados;

    // The stored player name for the human seat ("Player" when none), else the seat's name.
    std::string ObtNombre() const;
    // Clears what a previous match left: orders, recruits, land count.
    void ResetMatchState();
};
