#pragma once
// The rule state of one land: owner, troops at the stages of a round, neighbours, drawn
// views, the attacks merged into it in the current battle, and the short count animation
// that applies a battle's or a friendly move's result. Also the force measures the
// computer opponent reads.
#include "engine/Component.h"
#include "match/rules/TrevaskStructs.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Ctrl_MapLand;

class LandOstrane : public eng::Component {
public:
    std::string landID = "UWU - LAND";
    int currentTeamId = -1;
    int oldTeam = 0;
    int currentTroops = 5;
    int oldTroops = 5;
    int provisionalTroop = 5;
    int rechargeTroops = 5;
    int tempTroops = 5;
    bool isNeutral = false;
    std::vector<LandOstrane*> connectedLands;
    eng::Transform* arrowSpawnPoints = nullptr;
    std::vector<CombatRef> combatsInLand;
    float currentUpdateNumFloat = 0.0f;
    float lerpVal = 0.0f;
    int finalTeam = 0;
    int finalTroops = 0;
    bool startUpdate = false;
    bool hasToUpdate = false;
    float invadivilityVal = -1.0f;
    std::vector<Ctrl_MapLand*> landRepresentationList;  // [0] own view, then copies
    bool isCapital = false;
    // The computer opponent's path search that last met this land (its own numbering).
    std::uint64_t pathSearchMark = 0;

    void Awake() override;
    void Start() override;

    void AddTroops(int n);
    void SubstractTrooops(int n);
    void SetTeam(int team);
    void SetupReinforcements(int troops);
    void AddCombat(const CombatDataOstrane& e);
    void NotifySoldier();
    // How many times any land has been set counting (hasToUpdate, which only NotifySoldier turns
    // on): a land that is not counting stays so until this count moves.
    static std::uint64_t Notifications() { return notifications_; }
    void UpdateLand();
    void ClearCombats() { combatsInLand.clear(); }
    void UpdateOldTroopsToCurrent();
    void ShowCurrentTroops() { SetTextTroops(currentTroops); }
    void ShowOldTroops() { SetTextTroops(oldTroops); }
    void SetTextTroops(int n);

    const std::string& GetLandId() const { return landID; }
    int GetTeam() const { return currentTeamId; }
    int GetCurrenTroops() const { return currentTroops; }
    int GetOldTroops() const { return oldTroops; }
    int GetProvisionalTroops() const { return provisionalTroop; }
    void SetProvisionalTroops(int value) { provisionalTroop = value; }
    void UpdateProvisionalToCurrent() { currentTroops = provisionalTroop; }
    bool IsConectedTo(const LandOstrane* land) const;
    const std::vector<LandOstrane*>& GetConnectedLands() const { return connectedLands; }
    void RandomInit();
    void LerpAdd(float t);

    // Selection looks and arrows of the older move mode: no effect.
    void ShowAttackingSelected() {}
    void HideAttackingSelected() {}
    void ShowAttackable() {}
    void HideAttackable() {}
    void ShowDefendable() {}
    void HideDefendable() {}
    void ShowDefendingSelected() {}
    void HideDefendingSelected() {}
    void SpawnMoveArrow(const CombatDataOstrane&) {}
    void HideAllArrows() {}
    void ShowAllArrows() {}
    void DestroyAllArrows() {}

    // Force measures for the computer opponent; pairs are (team, force).
    int GetTroopsReinforcements() const;
    int GetAttackingForceFromTeam(int team) const;
    std::pair<int, int> GetStrongestEnemyFromLandForce() const;
    std::pair<int, int> GetStrongestEnemyFromTeamForce(int teamCheck) const;
    std::pair<int, int> GetStrongestEnemyForceIfIInvade() const;

    Ctrl_MapLand* mainView() const { return landRepresentationList.empty() ? nullptr : landRepresentationList.front(); }

private:
    // Strongest neighbouring seat, skipping one seat id.
    std::pair<int, int> StrongestSeatSkipping(int skipTeam) const;
    void BuildMarchPoints(Ctrl_MapLand& view);
    // SetTeam, unless the land already has that owner (its views and borders show it already).
    void ChangeTeamTo(int team);
    static inline std::uint64_t notifications_ = 0;
};

// Rounds to the nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
int RoundHalfEven(float value);
