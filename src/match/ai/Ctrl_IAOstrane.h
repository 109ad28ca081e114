#pragma once
// The computer opponent: one component that plays every computer seat in turn after
// SetupItem re-targets it. Places the seat's recruits and draws its orders from scores
// written on the lands.
#include "engine/Component.h"
#include "match/rules/TrevaskStructs.h"

#include <map>
#include <utility>
#include <vector>

class LandOstrane;
class Player;

class Ctrl_IAOstrane : public eng::Component {
public:
    enum class IALevel { VeryEasy = 0, Easy = 1, Normal = 2, Hard = 3, VeryHard = 4 };

    static Ctrl_IAOstrane* Singleton;

    std::vector<LandOstrane*> allyLands;
    std::vector<LandOstrane*> enemyLands;
    int teamId = 0;
    int playerIndex = 0;
    std::map<const LandOstrane*, std::vector<LandOstrane*>> problematicConetcions;
    std::map<const LandOstrane*, int> dictBudget;
    IALevel iaLevel = IALevel::VeryEasy;
    float riskAllyInvadEvalThresholdUp = 0.7f;
    float riskAllyInvadEvalThresholdDown = 0.3f;
    float riskEnemyEvalThreshold = 0.3f;
    bool defCapitalOnRecharge = false;
    bool tryInvadeCapitals = false;
    bool randomRecharge = false;
    float rechargeRatio = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    void SetupItem(int teamIdIn);
    void AssignNewTroops();
    float EvalDefendability(const LandOstrane* fromland) const;
    float EvalInvadeabilityFromTeam(const LandOstrane* toLand, int team) const;

    void CreatePossibleMoves();
    void SetupArrows();
    void GetMovesIfOnlyAlies(const std::vector<LandOstrane*>& connectedLands, LandOstrane* land);
    LandOstrane* FindClosestLandWithDifferentTeam(LandOstrane* start) const;
    std::pair<int, int> CheckProblematicConectionFromTo(const LandOstrane* fromLand, const LandOstrane* toLand) const;
    void DiscardConflictingMoves() {}
    void GetFinalMoves() {}
    std::vector<LandOstrane*> FindPathToClosestLandWithDifferentTeam(LandOstrane* start) const;
    std::vector<LandOstrane*> FindPathToClosestLandWithSameTeam(LandOstrane* start) const;

    // Troops a sure attack on `target` asks for: 1 + the strongest other force around it.
    int SureAttackNeed(const LandOstrane* target) const;

private:
    Player* CurrentSeat() const;
    bool Owns(const LandOstrane* land) const;
    bool IsFrontier(const LandOstrane* land) const;
    int ForeignNeighbourCount(const LandOstrane* land) const;
    void AddOrder(LandOstrane* from, LandOstrane* to, int troops);
    CombatDataOstrane* FindOrder(const LandOstrane* from, const LandOstrane* to) const;
    bool HasOrderTo(const LandOstrane* to) const;
    void SendFromAttackers(const std::vector<LandOstrane*>& attackers, LandOstrane* target, int need, bool onlyDecided);
    bool Decided(float safety) const;
    // Breadth first from start through the links: the first land met that has (sameTeam) or has not
    // start's owner, or null; `path`, when given, receives the lands from start to it.
    LandOstrane* SearchNearest(LandOstrane* start, bool sameTeam, std::vector<LandOstrane*>* path) const;
};
