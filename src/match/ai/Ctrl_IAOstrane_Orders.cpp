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
#include <deque>
#include <set>

int Ctrl_IAOstrane::SureAttackNeed(const LandOstrane* target) const {
    return 1 + target->GetStrongestEnemyFromTeamForce(teamId).second;
}

bool Ctrl_IAOstrane::Decided(float safety) const {
    return safety >= riskAllyInvadEvalThresholdUp || safety <= riskAllyInvadEvalThresholdDown;
}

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

void Ctrl_IAOstrane::AddOrder(LandOstrane* from, LandOstrane* to, int troops) {
    Player* seat = CurrentSeat();
    if (!seat) return;
    auto [fi, ti] = CheckProblematicConectionFromTo(from, to);
    auto viewAt = [](const LandOstrane* land, int i) {
        return i < static_cast<int>(land->landRepresentationList.size())
                   ? land->landRepresentationList[static_cast<std::size_t>(i)]
                   : land->landRepresentationList.front();
    };
    seat->playerMoves.push_back(CombatDataOstrane::Make(viewAt(from, fi), viewAt(to, ti), troops));
    dictBudget[from] -= troops;
}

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

void Ctrl_IAOstrane::CreatePossibleMoves() {
    Player* seat = CurrentSeat();
    if (!seat) return;
    dictBudget.clear();
    for (LandOstrane* l : allyLands) {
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
        if (s == 1.0f) {
            SendFromAttackers(attackers, t, SureAttackNeed(t), false);
        } else if (s >= riskEnemyEvalThreshold) {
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
        if (s == 1.0f) {
            std::vector<LandOstrane*> foreign;
            for (LandOstrane* n : l->connectedLands)
                if (!Owns(n)) foreign.push_back(n);
            std::stable_sort(foreign.begin(), foreign.end(), byScore);
            for (LandOstrane* e : foreign) {
                if (dictBudget[l] < 1) break;
                const int v = eng::Random::Range(1, dictBudget[l] + 1);
                if (CombatDataOstrane* order = FindOrder(l, e)) {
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
        if (s > riskAllyInvadEvalThresholdUp) {
            for (LandOstrane* f : friends)
                if (f->invadivilityVal < s) {
                    const int v = eng::Random::Range(1, dictBudget[l] + 1);
                    AddOrder(l, f, v);
                    break;
                }
        } else if (s < riskAllyInvadEvalThresholdDown && !friends.empty()) {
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
        if (!c) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [c](const Group& x) { return x.closest == c; });
        if (g == groups.end()) {
            groups.push_back({c, {n}});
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
        const int m = static_cast<int>(std::floor(share * static_cast<float>(a) + 0.0f));
        if (m >= 1 && !FindOrder(n, land) && dictBudget[land] >= 1)
            AddOrder(land, n, m < dictBudget[land] ? m : dictBudget[land]);
    }
}

std::vector<LandOstrane*> Ctrl_IAOstrane::SearchPath(LandOstrane* start, bool sameTeam) const {
    if (!start) return {};
    std::vector<LandOstrane*> visited{start};
    std::vector<LandOstrane*> parentOf{nullptr};
    std::deque<std::size_t> queue{0};
    auto indexOf = [&visited](const LandOstrane* l) {
        return static_cast<std::size_t>(std::find(visited.begin(), visited.end(), l) - visited.begin());
    };
    while (!queue.empty()) {
        const std::size_t at = queue.front();
        queue.pop_front();
        for (LandOstrane* n : visited[at]->connectedLands) {
            if (indexOf(n) != visited.size()) continue;
            visited.push_back(n);
            parentOf.push_back(visited[at]);
            const bool match = sameTeam ? n->currentTeamId == start->currentTeamId : n->currentTeamId != start->currentTeamId;
            if (match) {
                std::vector<LandOstrane*> path{n};
                for (LandOstrane* p = parentOf.back(); p; p = parentOf[indexOf(p)]) path.push_back(p);
                std::reverse(path.begin(), path.end());
                return path;
            }
            queue.push_back(visited.size() - 1);
        }
    }
    return {};
}

LandOstrane* Ctrl_IAOstrane::FindClosestLandWithDifferentTeam(LandOstrane* start) const {
    const auto path = SearchPath(start, false);
    return path.empty() ? nullptr : path.back();
}

std::vector<LandOstrane*> Ctrl_IAOstrane::FindPathToClosestLandWithDifferentTeam(LandOstrane* start) const {
    return SearchPath(start, false);
}

std::vector<LandOstrane*> Ctrl_IAOstrane::FindPathToClosestLandWithSameTeam(LandOstrane* start) const {
    return SearchPath(start, true);
}

void Ctrl_IAOstrane::SetupArrows() {
    Player* seat = CurrentSeat();
    if (!seat || !Ctrl_Map::Instance) return;
    for (const CombatRef& o : seat->playerMoves) Ctrl_Map::Instance->CrearMoveTropas(o->fromLand, o->toLand, o->moveSoldiers);
}
