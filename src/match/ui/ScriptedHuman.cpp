#include "match/ui/ScriptedHuman.h"

#include "engine/Random.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/ui/Ctrl_UIGame.h"

#include <deque>
#include <map>

namespace {

bool Foreign(const LandOstrane* land, int human) { return land->currentTeamId != human; }

bool IsFrontier(const LandOstrane* land, int human) {
    for (const LandOstrane* n : land->connectedLands)
        if (Foreign(n, human)) return true;
    return false;
}

// Steps from every land to the nearest land the human does not own.
std::map<const LandOstrane*, int> DistanceToFront(const std::vector<LandOstrane*>& lands, int human) {
    std::map<const LandOstrane*, int> dist;
    std::deque<const LandOstrane*> queue;
    for (const LandOstrane* l : lands)
        if (Foreign(l, human)) {
            dist[l] = 0;
            queue.push_back(l);
        }
    while (!queue.empty()) {
        const LandOstrane* at = queue.front();
        queue.pop_front();
        for (const LandOstrane* n : at->connectedLands)
            if (!dist.count(n)) {
                dist[n] = dist[at] + 1;
                queue.push_back(n);
            }
    }
    return dist;
}

}  // namespace

void ScriptedHuman::Update() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->matchEnded()) return;
    if (Ctrl_UIGame* hud = Ctrl_UIGame::Instance; hud && hud->shownElimination() && !hud->elimComplete)
        hud->ShowNextElim();
    switch (loop->turnPhase) {
        case TurnPhases::SetupGame: PickCapital(); break;
        case TurnPhases::AddTroops: PlaceRecruits(); break;
        case TurnPhases::Attacking: DrawOrders(); break;
        default: break;
    }
}

void ScriptedHuman::PickCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!map || loop->startingLands.empty()) return;
    if (!capitalClicked_) {
        const int pick = eng::Random::Range(0, static_cast<int>(loop->startingLands.size()));
        map->ClickMapLand(loop->startingLands[static_cast<std::size_t>(pick)]->mainView(), false);
        capitalClicked_ = true;
    } else if (!confirmed_ && map->landSelect) {
        confirmed_ = true;
        map->ConfirmCapital();
    }
}

bool ScriptedHuman::DropRecruits(Ctrl_MapLand* view, int n) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Player* human = loop ? loop->HumanPlayer() : nullptr;
    if (!human || !view || !view->LocalPlayerOwned() || n < 1 || n > human->rechargeTroops ||
        loop->turnPhase != TurnPhases::AddTroops)
        return false;
    LandOstrane* land = view->landData;
    land->provisionalTroop += n;
    land->SetTextTroops(land->provisionalTroop);
    human->rechargeTroops -= n;
    if (human->rechargeTroops == 0) loop->PassPhase();
    return true;
}

bool ScriptedHuman::EnterOrder(Ctrl_MapLand* from, Ctrl_MapLand* to, int troops) {
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!map) return false;
    map->DeseleccionarLands();
    map->ClickMapLand(from, false);
    if (map->landSelect != from) return false;
    map->ClickMapLand(to, false);
    if (!map->selectorAbierto || map->mlObj != to) {
        map->DeseleccionarLands();
        return false;
    }
    map->SetNumTropas(std::min(troops, map->iMaxSelector));
    return true;
}

LandOstrane* ScriptedHuman::BestFrontierLand() const {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    LandOstrane* best = nullptr;
    for (LandOstrane* land : loop->allLands)
        if (land->currentTeamId == loop->currentHumanPlayerId && IsFrontier(land, loop->currentHumanPlayerId) &&
            (!best || land->currentTroops > best->currentTroops))
            best = land;
    return best;
}

void ScriptedHuman::PlaceRecruits() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Player* human = loop->HumanPlayer();
    LandOstrane* target = BestFrontierLand();
    if (!human || !target || human->rechargeTroops < 1) return;
    DropRecruits(target->mainView(), human->rechargeTroops);
}

void ScriptedHuman::DrawOrders() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (ordersRound_ == loop->roundsStarted()) return;
    ordersRound_ = loop->roundsStarted();
    const int human = loop->currentHumanPlayerId;
    const auto dist = DistanceToFront(loop->allLands, human);
    for (LandOstrane* land : loop->allLands) {
        if (land->currentTeamId != human || land->provisionalTroop < 2) continue;
        Ctrl_MapLand* bestFrom = nullptr;
        Ctrl_MapLand* bestTo = nullptr;
        const bool frontier = IsFrontier(land, human);
        for (Ctrl_MapLand* view : land->landRepresentationList)
            for (const auto& link : view->lConexiones) {
                LandOstrane* n = link.land->landData;
                if (frontier) {
                    if (Foreign(n, human) && (!bestTo || n->currentTroops < bestTo->landData->currentTroops)) {
                        bestFrom = view;
                        bestTo = link.land;
                    }
                } else if (dist.count(n) && (!bestTo || dist.at(n) < dist.at(bestTo->landData))) {
                    bestFrom = view;
                    bestTo = link.land;
                }
            }
        if (!bestTo) continue;
        const int spare = land->provisionalTroop - 1;
        if (frontier && spare <= bestTo->landData->currentTroops + 1) continue;
        EnterOrder(bestFrom, bestTo, spare);
    }
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->ClickPasarTurno();
}
