// Battle rule of a land, head-on clashes, and a whole execution step under the animation
// driver with the shipped pacing.
#include "MatchFixture.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_SoldierOstrane.h"
#include "engine/scene/TextMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Land 0 is the defender; lands 1..3 border it and belong to seats 1..3.
std::shared_ptr<MapData> Star(int defenderOwner, int defenderTroops) {
    return MakeFixtureMap({{defenderOwner, defenderTroops}, {1, 30}, {2, 30}, {3, 30}, {0, 3}},
                          {{0, 1}, {0, 2}, {0, 3}, {1, 4}}, 4, {1, 2, 3, 4});
}

struct BattleCase {
    int defenderOwner, defender;
    std::vector<std::pair<int, int>> attacks;   // (attacking land 1..3, troops)
    int finalTeam, finalTroops;
};

}  // namespace

TEST(Battle, OutcomeTableDoesNotDependOnArrivalOrder) {
    const std::vector<BattleCase> cases = {
        {0, 5, {{1, 8}, {2, 6}}, 1, 2},          // strongest seat takes it with the margin
        {0, 5, {{1, 5}}, 0, 0},                  // tie with the defender: keeps owner, 0
        {0, 3, {{1, 7}, {2, 7}}, -1, 0},         // tied attackers: neutral, empty
        {-1, 4, {{1, 3}}, -1, 1},                // neutral holds with the difference
        {-1, 0, {{1, 2}}, 1, 2},                 // empty neutral land is taken
        {0, 2, {{1, 4}, {1, 3}, {2, 6}}, 1, 1},  // seat 1's two attacks merge into 7
    };
    for (const BattleCase& c : cases) {
        std::vector<std::size_t> order(c.attacks.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        do {
            MatchFixture f(Star(c.defenderOwner, c.defender));
            LandOstrane* target = f.land(0);
            target->currentTroops = c.defender;
            for (std::size_t i : order) {
                auto [from, troops] = c.attacks[i];
                Ctrl_MapLand* origin = from == 1 && i == 1 && c.attacks.size() == 3 ? f.view(1) : f.view(from);
                target->AddCombat(CombatDataOstrane(origin, f.view(0), troops));
            }
            EXPECT_EQ(target->finalTeam, c.finalTeam) << "defender " << c.defender;
            EXPECT_EQ(target->finalTroops, c.finalTroops) << "defender " << c.defender;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(Battle, SplitIntoFigures) {
    using V = std::vector<int>;
    EXPECT_EQ(Ctrl_GamePlayLoop::SplitTroops(7), V(7, 1));
    EXPECT_EQ(Ctrl_GamePlayLoop::SplitTroops(12), (V{1, 1, 1, 1, 1, 1, 1, 5}));
    EXPECT_EQ(Ctrl_GamePlayLoop::SplitTroops(20), (V{1, 1, 1, 1, 1, 5, 10}));
    EXPECT_EQ(Ctrl_GamePlayLoop::SplitTroops(45), (V{1, 1, 1, 1, 1, 5, 5, 10, 10, 10}));
    EXPECT_EQ(Ctrl_GamePlayLoop::SplitTroops(10), (V{1, 1, 1, 1, 1, 5}));
}

TEST(CountAnimation, PassesThroughNeutralAndEndsExactly) {
    MatchFixture f(Star(0, 3));
    LandOstrane* l = f.land(0);
    std::vector<int> teams;
    Ctrl_GamePlayLoop::OnTeamChange.Subscribe(&teams, [&](LandOstrane* changed) {
        if (changed == l) teams.push_back(changed->currentTeamId);
    });
    l->currentTroops = 3;
    l->AddCombat(CombatDataOstrane(f.view(1), f.view(0), 8));   // seat 1 takes it with 5
    l->NotifySoldier();
    f.loop().turnPhase = TurnPhases::Combat;
    f.loop().startCombat = true;   // the animation driver steps the count
    f.runner().RunUntil([&] { return !l->hasToUpdate; }, 100);
    Ctrl_GamePlayLoop::OnTeamChange.Unsubscribe(&teams);
    EXPECT_EQ(l->currentTeamId, 1);
    EXPECT_EQ(l->currentTroops, 5);
    ASSERT_FALSE(teams.empty());
    EXPECT_NE(std::find(teams.begin(), teams.end(), -1), teams.end());
    EXPECT_EQ(teams.back(), 1);
    // Each owner is announced once, not again on every frame of the count.
    EXPECT_EQ(std::adjacent_find(teams.begin(), teams.end()), teams.end());
    EXPECT_EQ(RoundHalfEven(0.5f), 0);
    EXPECT_EQ(RoundHalfEven(1.5f), 2);
    EXPECT_EQ(RoundHalfEven(2.5f), 2);
}

namespace {

// Runs the battle step of the given orders under the real driver; returns whether every
// land that received an attack ended at its computed owner and troops.
void RunBattleStep(MatchFixture& f, const std::vector<std::tuple<int, int, int>>& orders, bool hitch) {
    Ctrl_GamePlayLoop& loop = f.loop();
    for (auto [from, to, n] : orders) {
        Player* seat = loop.PlayerById(f.land(from)->currentTeamId);
        seat->playerMoves.push_back(CombatDataOstrane::Make(f.view(from), f.view(to), n));
        f.land(from)->SubstractTrooops(n);
    }
    loop.turnPhase = TurnPhases::Combat;
    loop.StartCombat();
    std::vector<std::pair<int, int>> expected;
    for (LandOstrane* l : loop.allLands)
        expected.push_back(l->combatsInLand.empty() ? std::pair{l->currentTeamId, l->currentTroops}
                                                    : std::pair{l->finalTeam, l->finalTroops});
    if (hitch) {
        f.runner().Step(3);
        f.runner().StepWithDelta(600000);
    }
    ASSERT_TRUE(f.runner().RunUntil([&] { return loop.turnPhase == TurnPhases::None; }, 3000));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loop.allLands[i]->currentTeamId, expected[i].first) << "land " << i;
        EXPECT_EQ(loop.allLands[i]->currentTroops, expected[i].second) << "land " << i;
    }
}

}  // namespace

TEST(Execution, HeadOnClashAppliesEveryResultWithShippedPacing) {
    for (bool hitch : {false, true}) {
        MatchFixture f(Star(0, 4));
        // Seat 1 sends 12 to land 0, seat 0 sends 3 back: 9 reach land 0 after the clash.
        f.land(0)->currentTroops = 4 + 3;
        f.land(1)->currentTroops = 20;
        f.land(2)->currentTroops = 20;
        RunBattleStep(f, {{1, 0, 12}, {0, 1, 3}, {2, 0, 6}}, hitch);
        EXPECT_EQ(f.land(0)->currentTeamId, 1);
        EXPECT_EQ(f.land(0)->currentTroops, 3);   // 9 against max(4, 6)
    }
}

TEST(Execution, DuplicateOrdersOfOneSeatClashAsOne) {
    MatchFixture f(Star(0, 10));
    f.land(0)->currentTroops = 10 + 4;
    f.land(1)->currentTroops = 30;
    // Seat 1 lists 5 and 5 toward land 0; land 0 answers with 4: 6 of seat 1 arrive.
    RunBattleStep(f, {{1, 0, 5}, {1, 0, 5}, {0, 1, 4}}, false);
    EXPECT_EQ(f.land(0)->currentTeamId, 0);
    EXPECT_EQ(f.land(0)->currentTroops, 4);   // 10 - 6
    EXPECT_EQ(f.land(1)->currentTroops, 20);  // nothing of land 0's 4 got through
}

TEST(Execution, FigurePoolReusesReturnedFigures) {
    MatchFixture f(Star(0, 2));
    RunBattleStep(f, {{1, 0, 3}}, false);
    const std::size_t afterFirst = Ctrl_PoolSoldados::Instance->lSoldadosPool.size();
    f.land(1)->currentTroops = 30;
    RunBattleStep(f, {{1, 0, 3}}, false);
    EXPECT_EQ(Ctrl_PoolSoldados::Instance->lSoldadosPool.size(), afterFirst);
}

// Lands told to count at different frames of a step, and in a later step after the others have
// finished: each counts to its result.
TEST(CountAnimation, LandsToldLaterInTheStepStillCount) {
    MatchFixture f(Star(0, 3));
    for (int i : {0, 1, 2, 3}) {
        f.land(i)->currentTroops = 4 + i;
        f.land(i)->UpdateOldTroopsToCurrent();
        f.land(i)->SetupReinforcements(10);
    }
    f.loop().turnPhase = TurnPhases::Reinforcements;
    f.loop().startReinforcements = true;
    f.land(2)->NotifySoldier();
    f.land(3)->NotifySoldier();
    f.runner().Step(3);
    f.land(0)->NotifySoldier();   // while 2 and 3 count
    f.runner().Step(20);          // all three have finished, and the step with them
    ASSERT_FALSE(f.loop().startReinforcements);
    f.loop().turnPhase = TurnPhases::Reinforcements;
    f.loop().startReinforcements = true;
    f.land(1)->NotifySoldier();   // a new step: the one land left
    const int before = f.land(1)->currentTroops;
    f.runner().Step();
    EXPECT_GT(f.land(1)->currentTroops, before);
    f.runner().RunUntil([&] { return !f.loop().startReinforcements; }, 100);
    for (int i : {0, 1, 2, 3}) {
        EXPECT_EQ(f.land(i)->currentTroops, 14 + i) << "land " << i;
        EXPECT_FALSE(f.land(i)->hasToUpdate) << "land " << i;
    }
}

// A figure that has ended its march while others still march, set up again, marches from the
// next frame on like a fresh one (the driver skips finished figures until one is set up).
TEST(Execution, AFinishedFigureSetUpAgainMarchesOnTheNextFrame) {
    MatchFixture f(Star(0, 2));
    Ctrl_GamePlayLoop& loop = f.loop();
    Player* seat = loop.PlayerById(1);
    seat->playerMoves.push_back(CombatDataOstrane::Make(f.view(1), f.view(0), 3));
    f.land(1)->SubstractTrooops(3);
    loop.turnPhase = TurnPhases::Combat;
    loop.StartCombat();
    auto finished = [&]() -> Ctrl_SoldierOstrane* {
        for (Ctrl_SoldierOstrane* figure : loop.attackingSoldierlist)
            if (!figure->hasToUpdate() && !figure->waitingToStart()) return figure;
        return nullptr;
    };
    ASSERT_TRUE(f.runner().RunUntil([&] { return finished() != nullptr; }, 600));
    ASSERT_TRUE(loop.startCombat);
    f.runner().Step(2);   // the driver has seen it finished
    Ctrl_SoldierOstrane* figure = finished();
    ASSERT_NE(figure, nullptr);
    for (float delay : {0.0f, 0.05f}) {
        const glm::vec3 start = figure->transform().position();
        const glm::vec3 target = start + glm::vec3(2.0f, 0.0f, 0.0f);
        figure->SetupSoldier(target, eng::Material{}, delay, 1, -1, nullptr, false);
        ASSERT_TRUE(f.runner().RunUntil([&] { return figure->hasToUpdate(); }, 60));
        f.runner().Step();
        EXPECT_GT(figure->lerpProgress, 0.0f) << "delay " << delay;
        ASSERT_TRUE(f.runner().RunUntil([&] { return !figure->hasToUpdate(); }, 120)) << "delay " << delay;
        // A clash figure falls half-way: at the frame its march passes the middle.
        EXPECT_GE(figure->lerpProgress, 0.5f) << "delay " << delay;
        EXPECT_NEAR(figure->transform().position().x, start.x + 2.0f * figure->lerpProgress, 1e-3f) << "delay " << delay;
    }
    ASSERT_TRUE(f.runner().RunUntil([&] { return loop.turnPhase == TurnPhases::None; }, 3000));
}

// When a step of friendly moves or battles begins, every view of every land (copies too) shows
// the land's troops in its owner's look, whatever it showed before.
TEST(Execution, StepStartShowsEveryLandsTroopsOnEveryView) {
    for (bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "battle" : "friendly moves");
        auto map = Star(0, 4);
        AddCopyView(*map, 1, 0);
        MatchFixture f(map);
        Ctrl_GamePlayLoop& loop = f.loop();
        for (std::size_t i = 0; i < loop.allLands.size(); ++i) loop.allLands[i]->currentTroops = 11 + static_cast<int>(i);
        Player* seat = loop.PlayerById(battle ? 1 : 0);
        if (battle)
            seat->playerMoves.push_back(CombatDataOstrane::Make(f.view(1), f.view(0), 3));
        else
            seat->playerMoves.push_back(CombatDataOstrane::Make(f.view(4), f.view(0), 3));
        if (battle) {
            loop.turnPhase = TurnPhases::Combat;
            loop.StartCombat();
        } else {
            loop.turnPhase = TurnPhases::Reinforcements;
            loop.StartReinforcements();
        }
        for (LandOstrane* land : loop.allLands)
            for (Ctrl_MapLand* view : land->landRepresentationList) {
                Ctrl_CNumDetector* badge = view->numDetector;
                ASSERT_NE(badge, nullptr);
                EXPECT_EQ(badge->shownNumber(), land->currentTroops) << land->landID;
                const eng::Color colour = view->player ? view->player->color : eng::Color::White();
                for (const eng::TextMesh* text : badge->lTxts) {
                    EXPECT_EQ(text->text, std::to_string(land->currentTroops)) << land->landID;
                    EXPECT_EQ(text->color, colour) << land->landID;
                }
            }
        ASSERT_TRUE(f.runner().RunUntil([&] { return !loop.startCombat && !loop.startReinforcements; }, 3000));
    }
}

// A figure set up again to start later, when nothing else of the step is left to do by then,
// keeps the step going until it has marched.
TEST(Execution, AFigureWaitingToStartKeepsTheStepGoing) {
    MatchFixture f(Star(0, 2));
    Ctrl_GamePlayLoop& loop = f.loop();
    loop.PlayerById(1)->playerMoves.push_back(CombatDataOstrane::Make(f.view(1), f.view(0), 1));
    f.land(1)->SubstractTrooops(1);
    loop.turnPhase = TurnPhases::Combat;
    loop.StartCombat();
    ASSERT_EQ(loop.attackingSoldierlist.size(), 1u);
    Ctrl_SoldierOstrane* figure = loop.attackingSoldierlist.front();
    ASSERT_TRUE(f.runner().RunUntil([&] { return !figure->hasToUpdate() && !figure->waitingToStart(); }, 120));
    f.runner().Step();   // the driver has seen it finished; the land still counts
    ASSERT_TRUE(loop.startCombat);
    const glm::vec3 start = figure->transform().position();
    figure->SetupSoldier(start + glm::vec3(2.0f, 0.0f, 0.0f), eng::Material{}, 0.6f, 1, -1, nullptr, false);
    ASSERT_TRUE(f.runner().RunUntil([&] { return figure->hasToUpdate(); }, 120));
    EXPECT_TRUE(loop.startCombat);
    ASSERT_TRUE(f.runner().RunUntil([&] { return loop.turnPhase == TurnPhases::None; }, 600));
    EXPECT_GE(figure->lerpProgress, 0.5f);
}
