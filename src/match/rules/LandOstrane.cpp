/*
 * Holds a land's owner and troop count, shows them on all of its map views and plays the change
 * that a round's orders bring. UpdateOldTroopsToCurrent fixes the starting count, then
 * SetupReinforcements or AddCombat works out finalTeam and finalTroops. NotifySoldier releases the
 * animation, and UpdateLand moves the count step by step until lerpVal reaches 1. Both setup
 * methods clear startUpdate, so a notification counts only if it comes after them. The strength
 * estimates at the end read the neighbours collected in Start and change nothing.
 */
#include "match/rules/LandOstrane.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"

#include <algorithm>
#include <cmath>

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

void LandOstrane::Awake() {
    // The object's own view goes to the front, ahead of the views already listed.
    if (auto* own = GetComponent<Ctrl_MapLand>()) landRepresentationList.insert(landRepresentationList.begin(), own);
    // Links the views back to this land just when there are several; a single view's landData is
    // not touched here.
    if (landRepresentationList.size() >= 2)
        for (Ctrl_MapLand* view : landRepresentationList) view->landData = this;
}

void LandOstrane::Start() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (loop && loop->RANDOMSETUP) RandomInit();
    connectedLands.clear();
    isCapital = loop && std::find(loop->startingLands.begin(), loop->startingLands.end(), this) != loop->startingLands.end();
    Ctrl_IAOstrane* ia = Ctrl_IAOstrane::Singleton;
    for (Ctrl_MapLand* view : landRepresentationList) {
        std::vector<LandOstrane*> viewList;
        for (const auto& link : view->lConexiones) {
            // Links to nothing, or to a view without land data, are skipped, so connectedLands
            // holds no null entries.
            if (!link.land || !link.land->landData) continue;
            connectedLands.push_back(link.land->landData);
            // Only a copy that borders the neighbour's main view marks a link across the edge: two
            // copies side by side have main views side by side too, and an order between those
            // drawn to a copy would cross the whole map.
            if (view->IS_CLONE && !link.land->IS_CLONE) viewList.push_back(link.land->landData);
        }
        if (view->IS_CLONE && ia) {
            auto& entry = ia->problematicConetcions[this];
            entry.insert(entry.end(), viewList.begin(), viewList.end());
        }
        isNeutral = currentTeamId == -1;
        view->SetNum(currentTroops);
        BuildMarchPoints(*view);
    }
    // allLands fills up as the lands start, so a pass over it covers just those that have already
    // run Start.
    if (loop) loop->allLands.push_back(this);
}

// Gives the view a group of three points for figures to start from and march to, placed on its
// number if it has one. Without a template, the points are built 0.3 apart on a vertical line.
void LandOstrane::BuildMarchPoints(Ctrl_MapLand& view) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    eng::Transform* parent = loop ? loop->soldierPosPointParentsSpawnPoint : nullptr;
    eng::GameObject* group = nullptr;
    if (loop && loop->soldierPosPointParentsPf) {
        group = eng::Instantiate(loop->soldierPosPointParentsPf, parent);
    } else {
        group = eng::GameObject::Create("MarchPoints", parent);
        const float offsets[3] = {-0.3f, 0.0f, 0.3f};
        for (float dy : offsets) eng::GameObject::Create("Point", &group->transform)->transform.SetLocalPosition({0, dy, 0});
    }
    view.soldierPosPointsParent = &group->transform;
    if (view.numDetector) group->transform.SetPosition(view.numDetector->transform().position());
    // The point list stays empty in this case, and figures then use the position of the group
    // itself.
    if (group->transform.childCount() < 3) {
        eng::LogError("march-point template has fewer than three points");
        return;
    }
    for (int i = 0; i < 3; ++i) view.soldierPosPoints.push_back(group->transform.GetChild(i));
}

void LandOstrane::SetTextTroops(int n) {
    for (Ctrl_MapLand* view : landRepresentationList) view->SetNum(n);
}

void LandOstrane::AddTroops(int n) {
    currentTroops += n;
    SetTextTroops(currentTroops);
}

// Applies no lower bound, so the caller has to keep n within currentTroops.
void LandOstrane::SubstractTrooops(int n) {
    currentTroops -= n;
    SetTextTroops(currentTroops);
}

// Announces the change even if the owner is the same; ChangeTeamTo filters that out. The fields
// are set before the event, so listeners already read the new owner.
void LandOstrane::SetTeam(int team) {
    isNeutral = team == -1;
    currentTeamId = team;
    for (Ctrl_MapLand* view : landRepresentationList) view->SetTeamColor(team);
    if (Ctrl_GamePlayLoop::OnTeamChange.HasListeners()) Ctrl_GamePlayLoop::OnTeamChange.Invoke(this);
}

void LandOstrane::ChangeTeamTo(int team) {
    if (team != currentTeamId) SetTeam(team);
}

void LandOstrane::SetupReinforcements(int troops) {
    startUpdate = false;
    hasToUpdate = false;
    oldTeam = currentTeamId;
    finalTeam = currentTeamId;
    lerpVal = 0.0f;
    // Adds rather than assigns, so several friendly moves into one land build up.
    finalTroops += troops;
}

namespace {
int OwnerOfView(const Ctrl_MapLand* view) {
    return (view && view->landData) ? view->landData->currentTeamId : -1;
}
}  // namespace

// Works out the whole battle anew for each order added, so the result is complete after the last
// call. It expects an order larger than its counterWave, as StartCombat ensures.
void LandOstrane::AddCombat(const CombatDataOstrane& e) {
    oldTeam = currentTeamId;
    oldTroops = currentTroops;
    const int attacker = OwnerOfView(e.fromLand);
    // Orders from lands of one owner fight as one force: 6 and 5 attack as 11, not as two rivals.
    auto same = std::find_if(combatsInLand.begin(), combatsInLand.end(),
                             [&](const CombatRef& c) { return OwnerOfView(c->fromLand) == attacker; });
    if (same != combatsInLand.end()) {
        (*same)->moveSoldiers += e.moveSoldiers - e.counterWave;
    } else {
        // The surplus is written to a copy because the original order's full count is still needed
        // to spawn its figures.
        CombatRef copy = CombatDataOstrane::Copy(e);
        copy->moveSoldiers = e.moveSoldiers - e.counterWave;
        combatsInLand.push_back(copy);
    }
    lerpVal = 0.0f;
    startUpdate = false;
    hasToUpdate = false;

    // The garrison is the first candidate and an attacker must exceed it, so a tie leaves the
    // defender as finalTeam. 10 against 10 gives finalTroops 0, which UpdateLand then turns into a
    // neutral land.
    int top = currentTroops;
    const CombatDataOstrane* topEntry = nullptr;
    for (const CombatRef& c : combatsInLand)
        if (c->moveSoldiers > top) {
            top = c->moveSoldiers;
            topEntry = c.get();
        }
    // The strongest side loses as many troops as the runner-up had. With a garrison of 5 and
    // attackers of 12 and 8, the 12 win with 4 left. Two attackers of 12 wipe each other out and
    // the land becomes neutral with 0.
    int second = topEntry ? currentTroops : 0;
    for (const CombatRef& c : combatsInLand)
        if (c.get() != topEntry && c->moveSoldiers > second) second = c->moveSoldiers;

    if (!topEntry)
        finalTeam = currentTeamId;
    else if (top == second)
        finalTeam = -1;
    else
        finalTeam = OwnerOfView(topEntry->fromLand);
    finalTroops = std::abs(top - second);
}

// The first arrival starts the count; later ones do nothing until a setup method clears
// startUpdate.
void LandOstrane::NotifySoldier() {
    if (startUpdate) return;
    startUpdate = true;
    hasToUpdate = true;
    ++notifications_;
}

void LandOstrane::UpdateLand() {
    const float speed = Ctrl_GamePlayLoop::Instance ? Ctrl_GamePlayLoop::Instance->combatRestultSpeed : 5.0f;
    lerpVal += speed * eng::Time::deltaTime();
    // Clamping makes a long last frame land exactly on finalTroops. At speed 5 the change takes
    // 0.2 seconds.
    const float p = std::clamp(lerpVal, 0.0f, 1.0f);
    // A change of owner starts from a negative count, so the number falls to zero and rises again
    // for the winner. From 10 to a winner with 4, halfway is -3, shown as 3 under the old owner;
    // at 0.8 it is 1.2, shown as 1 under the new one.
    const float a = finalTeam == oldTeam ? static_cast<float>(oldTroops) : -static_cast<float>(oldTroops);
    currentUpdateNumFloat = a + p * (static_cast<float>(finalTroops) - a);
    currentTroops = RoundHalfEven(std::fabs(currentUpdateNumFloat));
    // The count passes the owner on once; the frames after that would only announce it again.
    if (currentTroops == 0)
        ChangeTeamTo(-1);
    else if (currentUpdateNumFloat > 0.0f && oldTeam != finalTeam)
        ChangeTeamTo(finalTeam);
    if (lerpVal >= 1.0f) hasToUpdate = false;
    SetTextTroops(currentTroops);
}

// Setting finalTroops too leaves a land that receives no orders with an unchanged result.
void LandOstrane::UpdateOldTroopsToCurrent() {
    oldTroops = currentTroops;
    finalTroops = currentTroops;
    SetTextTroops(currentTroops);
}

bool LandOstrane::IsConectedTo(const LandOstrane* land) const {
    return std::find(connectedLands.begin(), connectedLands.end(), land) != connectedLands.end();
}

// Does not draw the troop number; Start does so afterwards through SetNum.
void LandOstrane::RandomInit() {
    SetTeam(eng::Random::Range(0, 4));
    currentTroops = eng::Random::Range(5, 10);
}

void LandOstrane::LerpAdd(float t) {
    if (isNeutral) return;
    const int cap = Ctrl_GamePlayLoop::Instance ? Ctrl_GamePlayLoop::Instance->maxPerTerritory : 30;
    // Recruits fill up to the cap, but a land already above it loses nothing. With a cap of 30 and
    // 5 recruits, 28 grows to 30 and 35 stays 35.
    const int target = std::min(oldTroops + rechargeTroops, std::max(cap, oldTroops));
    const float step = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(target - oldTroops);
    // Computed from oldTroops each time, so repeated calls with a rising t do not pile up.
    currentTroops = oldTroops + RoundHalfEven(step);
    SetTextTroops(currentTroops);
}

// Each neighbour of the same owner adds its troops less the one that stays behind: 6 with friendly
// neighbours of 5 and 3 gives 6 + 4 + 2 = 12. A neutral land counts just its own garrison.
int LandOstrane::GetTroopsReinforcements() const {
    int defence = currentTroops;
    if (isNeutral) return defence;
    for (const LandOstrane* n : connectedLands)
        if (n->currentTeamId == currentTeamId) defence += n->currentTroops - 1;
    return defence;
}

int LandOstrane::GetAttackingForceFromTeam(int team) const {
    // Neutral neighbours do not count as an attacking force.
    if (team == -1) return 0;
    int force = 0;
    for (const LandOstrane* n : connectedLands)
        if (n->currentTeamId == team) force += n->currentTroops - 1;
    return force;
}

// Returns seat id and force. A later seat must exceed the best so far, so ties go to the earlier
// one; if no seat has any force, the result is -1 with 0.
std::pair<int, int> LandOstrane::StrongestSeatSkipping(int skipTeam) const {
    std::pair<int, int> best{-1, 0};
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return best;
    for (const Player* seat : loop->currentPlayers) {
        if (seat->playerId == skipTeam) continue;
        const int force = GetAttackingForceFromTeam(seat->playerId);
        if (force > best.second) best = {seat->playerId, force};
    }
    return best;
}

std::pair<int, int> LandOstrane::GetStrongestEnemyFromLandForce() const { return StrongestSeatSkipping(currentTeamId); }

std::pair<int, int> LandOstrane::GetStrongestEnemyFromTeamForce(int teamCheck) const {
    std::pair<int, int> best = StrongestSeatSkipping(teamCheck);
    // A neutral garrison counts as an opponent when it is the larger force: 8 neutral troops
    // against a best seat of 6 give -1 with 8.
    if (isNeutral && best.second < currentTroops) best = {-1, currentTroops};
    return best;
}

std::pair<int, int> LandOstrane::GetStrongestEnemyForceIfIInvade() const {
    std::pair<int, int> best = StrongestSeatSkipping(currentTeamId);
    const int defence = GetTroopsReinforcements();
    // On equal force the land's present owner is returned, unlike the strict comparison between
    // seats.
    if (defence >= best.second) best = {currentTeamId, defence};
    return best;
}
