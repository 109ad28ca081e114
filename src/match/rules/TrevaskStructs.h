#pragma once
// The match's shared enumerations and the record of one order or one merged attack.
#include "engine/Random.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Ctrl_MapLand;

class CombatDataOstrane;
using CombatRef = std::shared_ptr<CombatDataOstrane>;

class TrevaskStructs {
public:
    enum class TurnPhases : std::int32_t { SetupGame = -2, None = -1, AddTroops = 0, Attacking = 1, Reinforcements = 2, Combat = 3 };
    enum class AttackPhase : std::int32_t { None = -1, SelectFrom = 0, SelectTo = 1, AttackMode = 2, Result = 3 };
    enum class AttackMode : std::int32_t { SingleDice = 0, DoubleDice = 1, TripleDice = 2, Barrage = 3 };
    struct PlayerData {
        int playerId = 0;
        bool isIA = false;
        std::vector<CombatRef> playerMoves;
    };
};
using TurnPhases = TrevaskStructs::TurnPhases;

// One order (origin view, target view, troops) or, inside a land, one seat's merged attack.
class CombatDataOstrane {
public:
    CombatDataOstrane(Ctrl_MapLand* from, Ctrl_MapLand* to, int soldiers);
    // Copies the views, troops and counter wave; the team is read again from the origin.
    CombatDataOstrane(const CombatDataOstrane& other);
    CombatDataOstrane& operator=(const CombatDataOstrane&) = delete;

    static CombatRef Make(Ctrl_MapLand* from, Ctrl_MapLand* to, int soldiers) {
        return std::make_shared<CombatDataOstrane>(from, to, soldiers);
    }
    static CombatRef Copy(const CombatDataOstrane& other) { return std::make_shared<CombatDataOstrane>(other); }

    Ctrl_MapLand* fromLand = nullptr;
    Ctrl_MapLand* toLand = nullptr;
    int moveSoldiers = 0;
    bool resolved = false;
    int counterWave = 0;
    int team = -1;
};

// In-place forward Fisher-Yates shuffle on the engine's shared generator.
class IListExtensions {
public:
    template <class List>
    static void Shuffle(List& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int r = eng::Random::Range(i, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(r)]);
        }
    }
};
