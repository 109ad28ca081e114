// Match controller: the seats' order lists and the two execution steps (friendly moves,
// then battles with head-on clashes), shown by unit figures.
#include "match/rules/Ctrl_GamePlayLoop.h"

#include "engine/Log.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_PoolSoldados.h"
#include "match/map/Ctrl_SoldierOstrane.h"
#include "match/rules/LandOstrane.h"
#include "shell/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// A neutral land and a view without land data both give -1, so callers cannot tell the two apart.
int Ctrl_GamePlayLoop::OwnerOf(const Ctrl_MapLand* view) const {
    return (view && view->landData) ? view->landData->currentTeamId : -1;
}

Player* Ctrl_GamePlayLoop::SeatOwningOrigin(const Ctrl_MapLand* fromLand) const {
    Player* seat = PlayerById(OwnerOf(fromLand));
    if (!seat) eng::LogWarning("order from a land whose owner is not in the match: ignored");
    return seat;
}

// Keeps one order per pair of lands: a second call replaces the count instead of adding to it, so
// 5 followed by 8 leaves 8. The order goes to the seat that owns the origin, whoever made the
// call.
void Ctrl_GamePlayLoop::AddMoveToPlayer(Ctrl_MapLand* fromLand, Ctrl_MapLand* toLand, int numberOfUnits) {
    Player* seat = SeatOwningOrigin(fromLand);
    if (!seat || !toLand) return;
    // Lands are compared, not views, so an order drawn to a copy of a land finds the one drawn to
    // its main view. The stored order keeps the views it was first given.
    for (const CombatRef& order : seat->playerMoves)
        if (order->fromLand->landData == fromLand->landData && order->toLand->landData == toLand->landData) {
            eng::LogInfo("old");
            order->moveSoldiers = numberOfUnits;
            return;
        }
    eng::LogInfo("new");
    seat->playerMoves.push_back(CombatDataOstrane::Make(fromLand, toLand, numberOfUnits));
}

// Matches by land as AddMoveToPlayer does and erases the first hit; no match leaves the list
// unchanged.
void Ctrl_GamePlayLoop::RemoveMovFromPlayer(Ctrl_MapLand* landOrigen, Ctrl_MapLand* landDestino) {
    Player* seat = SeatOwningOrigin(landOrigen);
    if (!seat || !landDestino) return;
    auto& moves = seat->playerMoves;
    auto it = std::find_if(moves.begin(), moves.end(), [&](const CombatRef& o) {
        return o->fromLand->landData == landOrigen->landData && o->toLand->landData == landDestino->landData;
    });
    if (it != moves.end()) moves.erase(it);
}

bool Ctrl_GamePlayLoop::IsThereAnAttack() const {
    // The cast turns a negative pointer into a huge index, so the single comparison below rejects
    // both ends of the range.
    const auto index = static_cast<std::size_t>(currentHumanPointer);
    return index < currentPlayers.size() && !currentPlayers[index]->playerMoves.empty();
}

// Larger figures are used just while plenty of troops remain, so a group keeps some small ones. 27
// gives 10 (17 left), 5 (12 left), 5 (7 left) and seven 1s, returned as seven 1s, 5, 5, 10. The
// values add up to n; zero or less gives an empty list.
std::vector<int> Ctrl_GamePlayLoop::SplitTroops(int n) {
    std::vector<int> figures;
    while (n > 0) {
        const int v = n >= 20 ? tankVal : n >= 10 ? horseVal : soldierVal;
        figures.push_back(v);
        n -= v;
    }
    std::reverse(figures.begin(), figures.end());
    return figures;
}

namespace {

Ctrl_PoolSoldados::eTipo TypeFor(int value) {
    if (value == Ctrl_GamePlayLoop::tankVal) return Ctrl_PoolSoldados::eTipo::canon;
    if (value == Ctrl_GamePlayLoop::horseVal) return Ctrl_PoolSoldados::eTipo::caballo;
    return Ctrl_PoolSoldados::eTipo::soldado;
}

glm::vec3 GroupPosition(const Ctrl_MapLand* view) {
    return view->soldierPosPointsParent ? view->soldierPosPointsParent->position() : view->transform().position();
}

// The index wraps around the points, and a view whose point list stayed empty uses the centre of
// its group instead.
glm::vec3 MarchPoint(const Ctrl_MapLand* view, int k) {
    if (view->soldierPosPoints.empty()) return GroupPosition(view);
    return view->soldierPosPoints[static_cast<std::size_t>(k) % view->soldierPosPoints.size()]->position();
}

void Turn(Ctrl_MapLand* view, float degrees) {
    if (view->soldierPosPointsParent) view->soldierPosPointsParent->SetEulerAngles({0.0f, 0.0f, degrees});
}

}  // namespace

// Turns the march points of both lands along the line between them, then sets up one figure per
// value from SplitTroops. In a battle the leading figures are spent on the opposing wave and the
// later ones head for the land.
void Ctrl_GamePlayLoop::SpawnFigures(const CombatDataOstrane& order, bool battle) {
    Ctrl_MapLand* from = order.fromLand;
    Ctrl_MapLand* to = order.toLand;
    const glm::vec3 d = GroupPosition(to) - GroupPosition(from);
    const float phi = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    // The two groups are turned half a circle apart. That is why the end point below is 2 - k:
    // with three points, starts 0, 1, 2 pair with ends 2, 1, 0 and the lanes run parallel instead
    // of crossing.
    Turn(battle ? from : to, phi);
    Turn(battle ? to : from, phi + 180.0f);

    const int points = std::max<int>(1, static_cast<int>(to->soldierPosPoints.size()));
    const int team = OwnerOf(from);
    Player* owner = from->player;
    const eng::Material material = owner ? owner->matSoldados : eng::Material{};
    // Counts down the opposing troops still to be met. An order of 12 against 4 splits into seven
    // 1s and a 5: the first four figures get no target land, and the fifth, reached with c at 0,
    // gets the land and number 4 - 4 = 0.
    int c = battle ? order.counterWave : 0;
    int k = 0;
    const std::vector<int> figures = SplitTroops(order.moveSoldiers);
    const glm::quat facing = eng::EulerToQuat({0.0f, 0.0f, phi});   // every figure of the order faces its march
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const int v = figures[i];
        eng::GameObject* go = nullptr;
        if (Ctrl_PoolSoldados::Instance) go = Ctrl_PoolSoldados::Instance->ObtSoldadoTipo(TypeFor(v), soliderSpawnPosition);
        if (!go) {
            eng::LogError("no figure pool in the scene: an order cannot be shown");
            // With no figure to show, the target land's count is started directly, under the same
            // test that gives a figure a target land below.
            if (!battle || c <= 0) order.toLand->landData->NotifySoldier();
            continue;
        }
        auto* figure = go->GetComponent<Ctrl_SoldierOstrane>();
        go->transform.SetPosition(MarchPoint(from, k));
        attackingSoldierlist.push_back(figure);
        // Figures leave one after another: at the default 0.5 the third one waits 1 second. As
        // SplitTroops puts small values first, the big figures close the column.
        const float delay = timeBetweenWaves * static_cast<float>(i);
        const glm::vec3 end = MarchPoint(to, 2 - k);
        if (battle && c > 0)
            figure->SetupSoldier(end, material, delay, team, -1, nullptr, false);
        else
            figure->SetupSoldier(end, material, delay, team, static_cast<int>(i) - (battle ? order.counterWave : 0),
                                 to->landData, true);
        c -= v;
        go->transform.SetRotation(facing);
        k = (k + 1) % points;
    }
}

// Takes the orders between lands of one owner out of the seats' lists and starts them. Orders
// against other owners stay behind for StartCombat, so this step has to run first.
void Ctrl_GamePlayLoop::StartReinforcements() {
    for (LandOstrane* land : allLands) {
        land->ShowAllArrows();
        // Also resets finalTroops to the current count, the base to which SetupReinforcements adds
        // below.
        land->UpdateOldTroopsToCurrent();   // shows the current troops
    }
    for (Player* seat : currentPlayers) {
        auto& moves = seat->playerMoves;
        // Runs backwards because erasing entry i shifts just the entries after it, which have
        // already been visited.
        for (int i = static_cast<int>(moves.size()) - 1; i >= 0; --i) {
            const CombatRef order = moves[static_cast<std::size_t>(i)];
            if (OwnerOf(order->fromLand) != OwnerOf(order->toLand)) continue;
            CombatRef copy = CombatDataOstrane::Make(order->fromLand, order->toLand, order->moveSoldiers);
            allReinforcements.push_back(copy);
            if (seat->playerId == currentHumanPlayerId) previousCombats.push_back(CombatDataOstrane::Copy(*copy));
            moves.erase(moves.begin() + i);
        }
    }
    for (const CombatRef& r : allReinforcements) {
        // Must come before SpawnFigures: it clears startUpdate, which would wipe out a
        // notification sent while spawning. Two orders of 3 and 4 into a land of 10 bring its
        // finalTroops to 17.
        r->toLand->landData->SetupReinforcements(r->moveSoldiers);
        SpawnFigures(*r, false);
    }
    startReinforcements = true;
}

// The first order of a group keeps its place and takes on the counts of the later ones. Views are
// compared here, not lands, so orders to different views of one land stay separate.
void Ctrl_GamePlayLoop::MergeSeatOrders(std::vector<CombatRef>& orders) const {
    // The computer opponent's lists may hold one seat's order twice between the same two
    // views: they travel and clash as one order.
    std::vector<CombatRef> merged;
    merged.reserve(orders.size());
    for (const CombatRef& order : orders) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const CombatRef& m) {
            return m->fromLand == order->fromLand && m->toLand == order->toLand && m->team == order->team;
        });
        if (same != merged.end())
            (*same)->moveSoldiers += order->moveSoldiers;
        else
            merged.push_back(order);
    }
    orders.swap(merged);
}

// Turns every order left in the seats' lists into a battle, with no owner test of its own. The
// passes below depend on each other: merge, then counter waves, then land results, then figures.
void Ctrl_GamePlayLoop::StartCombat() {
    if (AudioManager::Instance && Ctrl_Map::Instance)
        AudioManager::Instance->PlaySound(Ctrl_Map::Instance->ac_soldados, 1.0f, true);
    for (LandOstrane* land : allLands) {
        land->ShowAllArrows();
        land->UpdateOldTroopsToCurrent();   // shows the current troops
    }
    for (Player* seat : currentPlayers) {
        auto& moves = seat->playerMoves;
        for (int i = static_cast<int>(moves.size()) - 1; i >= 0; --i) {
            const CombatRef& order = moves[static_cast<std::size_t>(i)];
            CombatRef copy = CombatDataOstrane::Make(order->fromLand, order->toLand, order->moveSoldiers);
            allCombats.push_back(copy);
            // The human seat's record gets its own copy, so merging and counter waves do not alter
            // the count that was ordered.
            if (seat->playerId == currentHumanPlayerId) previousCombats.push_back(CombatDataOstrane::Copy(*copy));
        }
        moves.clear();
    }
    MergeSeatOrders(allCombats);
    // Finds head-on orders between different owners. With 12 going one way and 4 the other, the
    // first gets a counterWave of 4 and the second one of 12. Merging beforehand makes both sides
    // meet with their full number.
    for (const CombatRef& a : allCombats)
        for (const CombatRef& b : allCombats)
            if (a->fromLand == b->toLand && a->toLand == b->fromLand && OwnerOf(a->fromLand) != OwnerOf(b->fromLand))
                a->counterWave += b->moveSoldiers;
    // Just the surplus reaches a land: 12 against 4 adds a combat of 8, while the 4 add none.
    // Equal waves cancel out and neither land is attacked.
    for (const CombatRef& a : allCombats)
        if (a->moveSoldiers > a->counterWave) a->toLand->landData->AddCombat(*a);
    // Spawning waits until the lands have all their combats, since AddCombat clears the started
    // state that a notification sets.
    for (const CombatRef& a : allCombats) SpawnFigures(*a, true);
    startCombat = true;
}

void Ctrl_GamePlayLoop::CreateParticlesPeleaAt(const glm::vec3& positionIn) {
    if (!particlesPeleaPf) return;
    eng::GameObject* effect = eng::Instantiate(particlesPeleaPf, particlesPeleaSpwanZon);
    if (effect) effect->transform.SetPosition(positionIn);
}
