// Computer opponent: order generation (attacks, adjustments, interior pushes).
#include "engine/Log.h"
#include "engine/Random.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

int Ctrl_IAOstrane::SureAttackNeed(const LandOstrane* target) const {
    // The extra troop breaks a tie: a strongest force of 5 asks for 6.
    return 1 + target->GetStrongestEnemyFromTeamForce(teamId).second;
}

// Both ends are inclusive. With the default thresholds 0.7 and 0.3, scores of 0.8 and 0.2 are
// decided, while 0.5 is not.
bool Ctrl_IAOstrane::Decided(float safety) const {
    return safety >= riskAllyInvadEvalThresholdUp || safety <= riskAllyInvadEvalThresholdDown;
}

// Yields the view index to use at each end of an order. Index 1 goes to the land listed as the
// value under the other one, so a pair stored one way round serves orders in both directions. The
// lookup uses find because operator[] would insert keys and cannot run in a const method.
std::pair<int, int> Ctrl_IAOstrane::CheckProblematicConectionFromTo(const LandOstrane* fromLand,
                                                                   const LandOstrane* toLand) const {
    auto holds = [this](const LandOstrane* key, const LandOstrane* value) {
        auto it = problematicConetcions.find(key);
        return it != problematicConetcions.end() &&
               std::find(it->second.begin(), it->second.end(), value) != it->second.end();
    };
    if (holds(fromLand, toLand)) return {0, 1};
    if (holds(toLand, fromLand)) return {1, 0};
    return {0, 0};
}

// Adds the order and charges it to the sender's budget, but leaves currentTroops alone. It does
// not check the amount, so callers must keep troops within dictBudget[from].
void Ctrl_IAOstrane::AddOrder(LandOstrane* from, LandOstrane* to, int troops) {
    Player* seat = CurrentSeat();
    if (!seat) return;
    auto [fi, ti] = CheckProblematicConectionFromTo(from, to);
    // A land without a second view falls back to its first, so every land used in an order needs
    // at least one view.
    auto viewAt = [](const LandOstrane* land, int i) {
        return i < static_cast<int>(land->landRepresentationList.size())
                   ? land->landRepresentationList[static_cast<std::size_t>(i)]
                   : land->landRepresentationList.front();
    };
    seat->playerMoves.push_back(CombatDataOstrane::Make(viewAt(from, fi), viewAt(to, ti), troops));
    dictBudget[from] -= troops;
}

// Compares the lands behind the views, so an order is found whichever view of a land it was drawn
// from. The returned order still belongs to the seat's list.
CombatDataOstrane* Ctrl_IAOstrane::FindOrder(const LandOstrane* from, const LandOstrane* to) const {
    Player* seat = CurrentSeat();
    if (!seat) return nullptr;
    for (const CombatRef& o : seat->playerMoves)
        if (o->fromLand->landData == from && o->toLand->landData == to) return o.get();
    return nullptr;
}

bool Ctrl_IAOstrane::HasOrderTo(const LandOstrane* to) const {
    Player* seat = CurrentSeat();
    if (!seat) return false;
    return std::any_of(seat->playerMoves.begin(), seat->playerMoves.end(),
                       [to](const CombatRef& o) { return o->toLand->landData == to; });
}

// Takes troops from the attackers in the order given until the need is met. With a need of 7 and
// budgets of 4 and 5, it adds orders of 4 and 3. If the budgets run out first, the orders already
// added stand.
void Ctrl_IAOstrane::SendFromAttackers(const std::vector<LandOstrane*>& attackers, LandOstrane* target, int need,
                                       bool onlyDecided) {
    for (LandOstrane* a : attackers) {
        if (need < 1) break;
        if (onlyDecided && !Decided(a->invadivilityVal)) continue;
        const int budget = dictBudget[a];
        if (budget < 1) continue;
        const int m = std::min(budget, need);
        AddOrder(a, target, m);
        need -= m;
    }
}

// Flattened: the searches and sorts it runs per land are inlined; the same operations and random
// draws in the same order.
[[gnu::flatten]] void Ctrl_IAOstrane::CreatePossibleMoves() {
    Player* seat = CurrentSeat();
    if (!seat) return;
    // Budgets and scores come first because every later step reads them. Attacks then spend the
    // budgets, adjustments use what is left, and interior lands go last.
    dictBudget.clear();
    for (LandOstrane* l : allyLands) {
        // One troop is held back, so a land can never order away its whole garrison: 6 troops give
        // a budget of 5.
        dictBudget[l] = l->currentTroops - 1;
        l->invadivilityVal = EvalDefendability(l);
    }
    for (LandOstrane* t : enemyLands) t->invadivilityVal = EvalInvadeabilityFromTeam(t, teamId);

    auto bySafetyThenTroops = [](const LandOstrane* a, const LandOstrane* b) {
        if (a->invadivilityVal != b->invadivilityVal) return a->invadivilityVal > b->invadivilityVal;
        return a->currentTroops > b->currentTroops;
    };
    auto byScore = [](const LandOstrane* a, const LandOstrane* b) { return a->invadivilityVal > b->invadivilityVal; };

    // Attacks.
    std::vector<LandOstrane*> targets = enemyLands;
    // The best score comes first and the weaker garrison wins a tie, so the most promising targets
    // get first call on shared attackers. Sorting a copy leaves enemyLands in its own order.
    std::stable_sort(targets.begin(), targets.end(), [](const LandOstrane* a, const LandOstrane* b) {
        if (a->invadivilityVal != b->invadivilityVal) return a->invadivilityVal > b->invadivilityVal;
        return a->currentTroops < b->currentTroops;
    });
    for (LandOstrane* t : targets) {
        const float s = t->invadivilityVal;
        std::vector<LandOstrane*> attackers;
        for (LandOstrane* n : t->connectedLands)
            if (Owns(n)) attackers.push_back(n);
        std::stable_sort(attackers.begin(), attackers.end(), bySafetyThenTroops);
        // Only a score of exactly 1 commits attackers without the Decided test, and it sizes the
        // attack by the strongest force around the target instead of its garrison.
        if (s == 1.0f) {
            SendFromAttackers(attackers, t, SureAttackNeed(t), false);
        } else if (s >= riskEnemyEvalThreshold) {
            // A dry run that spends nothing. An undecided attacker reached before the need is
            // covered calls the attack off. Against 4 troops the need is 5; a decided attacker
            // with 3 leaves 2, so an undecided one next in line cancels it.
            int need = t->currentTroops + 1;
            bool feasible = true;
            for (LandOstrane* a : attackers) {
                if (need <= 0) break;
                if (!Decided(a->invadivilityVal)) {
                    feasible = false;
                    break;
                }
                need -= dictBudget[a];
            }
            if (feasible) SendFromAttackers(attackers, t, t->currentTroops + 1, true);
        }
    }

    // Adjustments.
    std::vector<LandOstrane*> own = allyLands;
    std::stable_sort(own.begin(), own.end(), byScore);
    for (LandOstrane* l : own) {
        if (dictBudget[l] < 1) continue;
        const float s = l->invadivilityVal;
        // A land scored 1 only reinforces attacks it has already ordered, going through its
        // foreign neighbours from the highest score down.
        if (s == 1.0f) {
            std::vector<LandOstrane*> foreign;
            for (LandOstrane* n : l->connectedLands)
                if (!Owns(n)) foreign.push_back(n);
            std::stable_sort(foreign.begin(), foreign.end(), byScore);
            for (LandOstrane* e : foreign) {
                if (dictBudget[l] < 1) break;
                // The draw happens before the order is looked up, so neighbours without an order
                // consume a random number too. Moving it inside the test would change every later
                // draw.
                const int v = eng::Random::Range(1, dictBudget[l] + 1);
                if (CombatDataOstrane* order = FindOrder(l, e)) {
                    // This enlarges an existing order without AddOrder, so the budget has to be
                    // reduced by hand.
                    order->moveSoldiers += v;
                    dictBudget[l] -= v;
                }
            }
            continue;
        }
        std::vector<LandOstrane*> friends;
        for (LandOstrane* n : l->connectedLands)
            if (Owns(n)) friends.push_back(n);
        std::stable_sort(friends.begin(), friends.end(), byScore);
        // A secure land helps one friend, the highest scored of those below it. At 0.9 with
        // friends at 0.95, 0.8 and 0.4, the 0.8 land gets the troops.
        if (s > riskAllyInvadEvalThresholdUp) {
            for (LandOstrane* f : friends)
                if (f->invadivilityVal < s) {
                    const int v = eng::Random::Range(1, dictBudget[l] + 1);
                    AddOrder(l, f, v);
                    break;
                }
        } else if (s < riskAllyInvadEvalThresholdDown && !friends.empty()) {
            // A threatened land hands its whole remaining budget to its best scored friend,
            // provided that friend scores higher and is already the destination of some order.
            LandOstrane* e = friends.front();
            if (e->invadivilityVal > s && HasOrderTo(e) && dictBudget[l] >= 1) AddOrder(l, e, dictBudget[l]);
        }
    }

    // Interior lands push their troops toward the nearest front.
    for (LandOstrane* l : allyLands) {
        const bool interior = std::all_of(l->connectedLands.begin(), l->connectedLands.end(),
                                          [this](const LandOstrane* n) { return Owns(n); });
        if (interior) GetMovesIfOnlyAlies(l->connectedLands, l);
    }
}

// Splits the land's budget among its neighbours in proportion to the troops on the front each one
// leads to. Neighbours that lead to the same front land share its part equally.
void Ctrl_IAOstrane::GetMovesIfOnlyAlies(const std::vector<LandOstrane*>& connectedLands, LandOstrane* land) {
    const int a = dictBudget[land];
    struct Group {
        LandOstrane* closest;
        std::vector<LandOstrane*> members;
    };
    std::vector<Group> groups;
    int sum = 0;
    for (LandOstrane* n : connectedLands) {
        LandOstrane* c = FindClosestLandWithDifferentTeam(n);
        // A neighbour from which no land of another owner can be reached joins no group and
        // receives nothing.
        if (!c) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [c](const Group& x) { return x.closest == c; });
        if (g == groups.end()) {
            groups.push_back({c, {n}});
            // Each front land counts once, however many neighbours lead to it.
            sum += c->currentTroops;
        } else {
            g->members.push_back(n);
        }
    }
    for (LandOstrane* n : connectedLands) {
        auto g = std::find_if(groups.begin(), groups.end(), [n](const Group& x) {
            return std::find(x.members.begin(), x.members.end(), n) != x.members.end();
        });
        if (g == groups.end()) continue;
        float share = 0.0f;
        if (sum != 0)
            share = std::min(1.0f, std::max(0.0f, static_cast<float>(g->closest->currentTroops) /
                                                      static_cast<float>(g->members.size()) / static_cast<float>(sum)));
        // With a budget of 8 and two fronts of 4 troops, the sum is 8. Two neighbours sharing one
        // front get 4/2/8 = 0.25, or 2 troops each, and a lone neighbour on the other gets 0.5, or
        // 4. Rounding down can leave troops unsent.
        const int m = static_cast<int>(std::floor(share * static_cast<float>(a) + 0.0f));
        // A neighbour already sending troops here is skipped, so the two lands do not swap troops.
        if (m >= 1 && !FindOrder(n, land) && dictBudget[land] >= 1)
            AddOrder(land, n, m < dictBudget[land] ? m : dictBudget[land]);
    }
}

LandOstrane* Ctrl_IAOstrane::SearchNearest(LandOstrane* start, bool sameTeam, std::vector<LandOstrane*>* path) const {
    if (!start) return nullptr;
    // Each search marks the lands it meets with its own number, so "met before" is one compare.
    static std::uint64_t searches = 0;
    // The counter is shared by all searches and the marks live on the lands, so one search must
    // finish before the next begins.
    const std::uint64_t mark = ++searches;
    constexpr std::size_t kNone = ~std::size_t{0};
    // The lands in the order met, each with the index of the land it was met from; they are
    // expanded in that order (a queue).
    std::vector<std::pair<LandOstrane*, std::size_t>> met;
    met.reserve(64);
    met.emplace_back(start, kNone);
    // Marking the start keeps a loop in the links from returning it as its own nearest land.
    start->pathSearchMark = mark;
    // Indexed because the list grows while it is walked. Lands are expanded in order of distance,
    // so the first match is the fewest links away.
    for (std::size_t at = 0; at < met.size(); ++at) {
        for (LandOstrane* n : met[at].first->connectedLands) {
            if (n->pathSearchMark == mark) continue;
            n->pathSearchMark = mark;
            met.emplace_back(n, at);
            const bool match = sameTeam ? n->currentTeamId == start->currentTeamId : n->currentTeamId != start->currentTeamId;
            if (!match) continue;
            if (path) {
                path->clear();
                // The match was just appended, so the walk starts at the last entry and follows
                // the stored indices back to the start. It collects C, B, A, which is then
                // reversed to A, B, C.
                for (std::size_t i = met.size() - 1; i != kNone; i = met[i].second) path->push_back(met[i].first);
                std::reverse(path->begin(), path->end());
            }
            return n;
        }
    }
    return nullptr;
}

LandOstrane* Ctrl_IAOstrane::FindClosestLandWithDifferentTeam(LandOstrane* start) const {
    return SearchNearest(start, false, nullptr);
}

// The path includes both ends, and is empty when start is null or no such land can be reached.
std::vector<LandOstrane*> Ctrl_IAOstrane::FindPathToClosestLandWithDifferentTeam(LandOstrane* start) const {
    std::vector<LandOstrane*> path;
    SearchNearest(start, false, &path);
    return path;
}

std::vector<LandOstrane*> Ctrl_IAOstrane::FindPathToClosestLandWithSameTeam(LandOstrane* start) const {
    std::vector<LandOstrane*> path;
    SearchNearest(start, true, &path);
    return path;
}

void Ctrl_IAOstrane::SetupArrows() {
    Player* seat = CurrentSeat();
    if (!seat || !Ctrl_Map::Instance) return;
    for (const CombatRef& o : seat->playerMoves) Ctrl_Map::Instance->CrearMoveTropas(o->fromLand, o->toLand, o->moveSoldiers);
}
