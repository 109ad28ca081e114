// Computer opponent: levels, land scores and recruit placement.
#include "match/ai/Ctrl_IAOstrane.h"

#include "engine/Random.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"

#include <algorithm>
#include <cmath>

Ctrl_IAOstrane* Ctrl_IAOstrane::Singleton = nullptr;

namespace {

// One difficulty level's settings, which SetupItem copies into the member fields.
struct LevelRow {
    float up, down, enemy, ratio;
    bool defCapital, invadeCapitals, randomRecharge;
};

// Indexed by iaLevel as a number, so the row order has to match the IALevel values.
constexpr LevelRow kLevels[5] = {
    {0.9f, 0.1f, 0.9f, 0.5f, false, false, true},
    {0.8f, 0.2f, 0.3f, 0.7f, false, false, true},
    {0.7f, 0.3f, 0.5f, 1.0f, true, false, true},
    {0.7f, 0.3f, 0.5f, 1.0f, true, true, false},
    {0.7f, 0.3f, 0.5f, 1.2f, true, true, false},
};

}  // namespace

void Ctrl_IAOstrane::Awake() {
    Singleton = this;
    problematicConetcions.clear();
}

void Ctrl_IAOstrane::OnDestroy() {
    // Cleared only while it still points here, so destroying an older instance does not drop a
    // newer one.
    if (Singleton == this) Singleton = nullptr;
}

// Prepares the opponent for one team: sorts the lands into own and foreign, finds the team's seat
// and loads the level's settings. The two land lists are a snapshot, so they go stale when lands
// change hands until this runs again.
void Ctrl_IAOstrane::SetupItem(int teamIdIn) {
    teamId = teamIdIn;
    allyLands.clear();
    enemyLands.clear();
    // Stays -1 when no player has this team id, and CurrentSeat then returns null.
    playerIndex = -1;
    if (const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance) {
        for (LandOstrane* land : loop->allLands) (land->currentTeamId == teamId ? allyLands : enemyLands).push_back(land);
        for (std::size_t i = 0; i < loop->currentPlayers.size(); ++i)
            if (loop->currentPlayers[i]->playerId == teamId) {
                playerIndex = static_cast<int>(i);
                break;
            }
    }
    const int level = static_cast<int>(iaLevel);
    // A level outside the table leaves the earlier settings in place.
    if (level < 0 || level > 4) return;
    const LevelRow& row = kLevels[level];
    riskAllyInvadEvalThresholdUp = row.up;
    riskAllyInvadEvalThresholdDown = row.down;
    riskEnemyEvalThreshold = row.enemy;
    rechargeRatio = row.ratio;
    defCapitalOnRecharge = row.defCapital;
    tryInvadeCapitals = row.invadeCapitals;
    randomRecharge = row.randomRecharge;
}

Player* Ctrl_IAOstrane::CurrentSeat() const {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // The range is checked on each call because the index was stored earlier and the player list
    // may have changed since.
    if (!loop || playerIndex < 0 || playerIndex >= static_cast<int>(loop->currentPlayers.size())) return nullptr;
    return loop->currentPlayers[static_cast<std::size_t>(playerIndex)];
}

bool Ctrl_IAOstrane::Owns(const LandOstrane* land) const { return land->currentTeamId == teamId; }

bool Ctrl_IAOstrane::IsFrontier(const LandOstrane* land) const {
    return std::any_of(land->connectedLands.begin(), land->connectedLands.end(),
                       [this](const LandOstrane* n) { return !Owns(n); });
}

int Ctrl_IAOstrane::ForeignNeighbourCount(const LandOstrane* land) const {
    return static_cast<int>(std::count_if(land->connectedLands.begin(), land->connectedLands.end(),
                                          [this](const LandOstrane* n) { return !Owns(n); }));
}

// Scores from 0 to 1 how well the land's own force d matches the strongest enemy force e. Matching
// or exceeding it gives 1; otherwise the result is d / e, so 6 against 10 gives 0.6. No enemy
// force returns 1 before the division.
float Ctrl_IAOstrane::EvalDefendability(const LandOstrane* fromland) const {
    const int e = fromland->GetStrongestEnemyFromLandForce().second;
    const int d = fromland->GetTroopsReinforcements();
    if (e == 0) return 1.0f;
    const float x = static_cast<float>(e - d) / static_cast<float>(e);
    return x >= 0.0f ? 1.0f - std::min(1.0f, x) : 1.0f;
}

// Gives 1 when the team's force beats the defence and the team is also the strongest one reported,
// and 0 when the defence is larger. In between it is the ratio a / s, at most 1: a force of 8
// against a defence of 5 and another team's 10 gives 0.8.
float Ctrl_IAOstrane::EvalInvadeabilityFromTeam(const LandOstrane* toLand, int team) const {
    const int d = toLand->GetTroopsReinforcements();
    const int a = toLand->GetAttackingForceFromTeam(team);
    const auto [k, s] = toLand->GetStrongestEnemyForceIfIInvade();
    if (d < a && k == team) return 1.0f;
    if (d > a) return 0.0f;
    if (s == 0) return 0.0f;
    const float x = static_cast<float>(a) / static_cast<float>(s);
    return x >= 0.0f ? std::min(1.0f, x) : 0.0f;
}

// Spreads the turn's recruits over provisionalTroop in stages that each draw on what is left in d:
// weak own capitals, then lands beside foreign capitals, then the frontier by weight. The land
// lists must have been filled by SetupItem. Without a seat, a loop or a frontier, nothing is
// placed.
void Ctrl_IAOstrane::AssignNewTroops() {
    Player* seat = CurrentSeat();
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!seat || !loop) return;

    std::vector<LandOstrane*> frontier;
    for (LandOstrane* land : allyLands)
        if (IsFrontier(land)) frontier.push_back(land);
    if (frontier.empty()) return;
    for (LandOstrane* land : frontier) {
        const auto [k, f] = land->GetStrongestEnemyFromLandForce();
        // A key of -1 stands for no strongest enemy, and such a land gets a fixed 10 instead of a
        // force.
        land->invadivilityVal = k == -1 ? 10.0f : static_cast<float>(f);
    }
    int d = RoundHalfEven(rechargeRatio * static_cast<float>(seat->rechargeTroops));
    // A single frontier land takes the whole budget, so the weighing below can count on at least
    // two.
    if (frontier.size() < 2) {
        frontier.front()->provisionalTroop += d;
        return;
    }

    if (defCapitalOnRecharge) {
        std::vector<LandOstrane*> capitals;
        for (LandOstrane* land : loop->startingLands)
            if (Owns(land)) capitals.push_back(land);
        for (LandOstrane* c : capitals) c->invadivilityVal = EvalDefendability(c);
        // The least defendable capital comes first, as each grant shrinks the budget for the next.
        std::stable_sort(capitals.begin(), capitals.end(),
                         [](const LandOstrane* a, const LandOstrane* b) { return a->invadivilityVal < b->invadivilityVal; });
        for (LandOstrane* c : capitals) {
            const float s = c->invadivilityVal;
            if (s > 0.75f) continue;
            // The factor grows as the score falls: 0.4 gives 0.5, so with d at 16 the capital gets
            // 0.5 * 0.75 * 16 = 6. A score of 0 gives the full three quarters of d.
            const float factor = std::min(1.0f, std::max(0.0f, (s - 0.8f) / -0.8f));
            const int a = RoundHalfEven(factor * 0.75f * static_cast<float>(d));
            c->provisionalTroop += a;
            d -= a;
        }
    }

    if (tryInvadeCapitals) {
        for (LandOstrane* c : loop->startingLands) {
            if (Owns(c)) continue;
            for (LandOstrane* n : c->connectedLands) {
                if (!Owns(n)) continue;
                // Asks for the troop gap but at least 5: a capital with 12 beside a land with 4
                // needs 8.
                const int need = std::max(5, c->currentTroops - n->currentTroops);
                // Strictly less, so at least one recruit is left for the frontier.
                if (need < d) {
                    n->provisionalTroop += need;
                    d -= need;
                    // One reinforced neighbour per capital is enough; the search moves on to the
                    // next capital.
                    break;
                }
            }
        }
    }

    float hi = frontier.front()->invadivilityVal;
    float lo = hi;
    for (const LandOstrane* land : frontier) {
        hi = std::max(hi, land->invadivilityVal);
        lo = std::min(lo, land->invadivilityVal);
    }
    float sum = 0.0f;
    for (LandOstrane* land : frontier) {
        // Scales the values to 0 to 1, so 4, 6 and 8 become 0, 0.5 and 1. Equal values would
        // divide by zero and get even shares instead. Either way the sum below ends above zero.
        land->invadivilityVal = hi == lo ? 1.0f / static_cast<float>(frontier.size())
                                         : (land->invadivilityVal - lo) / (hi - lo);
        sum += land->invadivilityVal;
    }

    bool inverted = false;
    // A coin toss that, for levels with randomRecharge, makes the lighter lands get the larger
    // shares.
    if (randomRecharge) inverted = eng::Random::Range(0.0f, 100.0f) > 50.0f;

    const int count = static_cast<int>(frontier.size());
    if (iaLevel == IALevel::VeryEasy) {
        // Ignores the weights and drops random amounts on random frontier lands until the budget
        // is used up.
        while (d >= 1) {
            LandOstrane* land = frontier[static_cast<std::size_t>(eng::Random::Range(0, count))];
            const int amount = eng::Random::Range(1, d);
            land->provisionalTroop += amount;
            d -= amount;
        }
        return;
    }

    std::vector<LandOstrane*> byWeight = frontier;
    // Heaviest first; equal weights favour the land with fewer foreign neighbours, and remaining
    // ties keep the frontier's order.
    std::stable_sort(byWeight.begin(), byWeight.end(), [this](const LandOstrane* a, const LandOstrane* b) {
        if (a->invadivilityVal != b->invadivilityVal) return a->invadivilityVal > b->invadivilityVal;
        return ForeignNeighbourCount(a) < ForeignNeighbourCount(b);
    });
    for (LandOstrane* land : byWeight) {
        if (d < 1) break;
        const float share = inverted ? 1.0f - land->invadivilityVal / sum : land->invadivilityVal / sum;
        // The share applies to what is left, not to the starting budget. With weights 1, 0.5 and 0
        // and d at 10, the lands get 6, then 1 of the remaining 4, then 0, leaving 3.
        const int amount = std::min(d, static_cast<int>(std::floor(share * static_cast<float>(d))));
        land->provisionalTroop += amount;
        d -= amount;
    }
    // Rounding down leaves a remainder, which goes to one random frontier land so the whole budget
    // is placed.
    if (d >= 1) frontier[static_cast<std::size_t>(eng::Random::Range(0, count))]->provisionalTroop += d;
}
