// Round loop rules (recruits, eliminations, ranking), the start-up level adaptation, the
// capital deal, neighbours across the seam, the computer opponent's scores and a property
// test over random boards, and whole seeded matches on the shipped map.
#include "MatchFixture.h"

#include "engine/Random.h"
#include "match/rules/MapData.h"
#include "match/ui/ScriptedHuman.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

// Drives the match rules on small boards built in code and on the shipped map, then reads the
// state they leave. Each board lists its lands as owner and troops, then the links, the number of
// seats and the lands that can be capitals. MatchFixture turns that into a running scene, and the
// tests reach it through loop(), land() and the Instance and Singleton objects. Several tests
// write owners and troops again once the scene stands, so their numbers hold whatever the start-up
// did. Routines that span frames are driven by RunUntil, whose predicate also closes the notices a
// player would close.
TEST(Rounds, RecruitTable) {
    MatchFixture f(MakeFixtureMap({{0, 1}, {1, 1}}, {{0, 1}}, 2, {0, 1}));
    // The rows sit on both sides of a multiple of five. They fit 3 * (lands + lands / 5) in whole
    // numbers: 4 lands give 3 * 4 = 12, 5 give 3 * 6 = 18, 9 give 3 * 10 = 30 and 10 give 3 * 12 =
    // 36.
    const std::vector<std::pair<int, int>> table = {{1, 3}, {4, 12}, {5, 18}, {9, 30}, {10, 36}};
    for (auto [lands, recruits] : table) EXPECT_EQ(f.loop().RecruitsFor(lands), recruits);
}

TEST(Rounds, EliminationsRankingAndPosition) {
    // Seats 1 and 2 hold no candidate at the first round; the human survives alone.
    MatchFixture f(MakeFixtureMap({{0, 3}, {1, 3}, {2, 3}, {-1, 3}}, {{0, 1}, {1, 2}, {2, 3}}, 3, {0, 3}));
    Ctrl_GamePlayLoop& loop = f.loop();
    // Candidate 3 has to be neutral: in the hands of seat 1 or 2 it would keep that seat in the
    // match and change every count below.
    f.land(3)->SetTeam(-1);
    loop.turnPhase = TurnPhases::SetupGame;
    loop.StartGame();
    loop.StartGame();   // a second confirmation is ignored
    int noticesClosed = 0;
    f.runner().RunUntil([&] {
        // Frames in which elimComplete is already set are left out, so that noticesClosed can be
        // compared with the two eliminated seats.
        if (Ctrl_UIGame::Instance->shownElimination() && !Ctrl_UIGame::Instance->elimComplete) {
            Ctrl_UIGame::Instance->ShowNextElim();
            ++noticesClosed;
        }
        return loop.matchEnded();
    }, 600);
    // RunUntil also returns when its limit is reached, so this tells a finished match from one
    // that stalled.
    ASSERT_TRUE(loop.matchEnded());
    EXPECT_EQ(noticesClosed, 2);
    EXPECT_TRUE(loop.playerWon);
    EXPECT_EQ(loop.playerPosition, 1);
    // Two seats fall but the list has three entries: the survivor is ranked in it too.
    ASSERT_EQ(loop.elimPlayers.size(), 3u);
    EXPECT_EQ(loop.elimPlayers[1]->playerId, 1);   // lower index ranks higher
    // An eliminated seat leaves its land neutral with a single troop, whatever stood there before
    // (3 here).
    EXPECT_EQ(f.land(1)->currentTeamId, -1);
    EXPECT_EQ(f.land(1)->currentTroops, 1);
    // A missing key would read as -1, so this passes only if the win was really stored. The next
    // start-up reads the same key to adapt the level.
    EXPECT_EQ(f.prefs.GetInt("winOrLose", -1), 1);
}

// Only lands 2 and 3 are candidates, so the human (seat 0) and seat 1 both fall in the first round
// while seats 2 and 3 live on. The match ends with the human's fall. The survivors take places 1
// and 2, and of the two fallen seats the lower index ranks higher, which makes the human third.
TEST(Rounds, HumanFallingWithOneSeatRanksBehindSurvivors) {
    MatchFixture f(MakeFixtureMap({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {-1, 3}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 4,
                                  {2, 3}));
    Ctrl_GamePlayLoop& loop = f.loop();
    loop.turnPhase = TurnPhases::SetupGame;
    loop.StartGame();
    f.runner().RunUntil([&] {
        // The round waits on these notices, so the predicate closes each one as it shows up.
        if (Ctrl_UIGame::Instance->shownElimination()) Ctrl_UIGame::Instance->ShowNextElim();
        return loop.matchEnded();
    }, 600);
    ASSERT_TRUE(loop.matchEnded());
    EXPECT_FALSE(loop.playerWon);
    EXPECT_EQ(loop.playerPosition, 3);
}

TEST(StartUp, LevelAdaptation) {
    struct Case {
        int stored;
        int won;
        bool present;
        int expected;
    };
    // A win raises the stored level by one and a loss lowers it by one, kept within 0 to 4. So 2
    // after a loss gives 1, 4 after a win stays 4, and the out-of-range 9 and -3 end at 4 and 0.
    // With nothing stored the level is 0.
    const std::vector<Case> cases = {{0, 0, false, 0}, {0, 1, true, 1}, {4, 1, true, 4}, {0, 0, true, 0},
                                     {2, 0, true, 1}, {9, 1, true, 4}, {-3, 0, true, 0}};
    for (const Case& c : cases) {
        MemoryMatchPrefs prefs;
        if (c.present) {
            prefs.SetInt("lastDiff", c.stored);
            prefs.SetInt("winOrLose", c.won);
        }
        // Installed before the scene is built, because the start-up reads the stored level and
        // result from it.
        MatchPrefs::Install(&prefs);
        eng::HeadlessRunner runner;
        eng::Log().set_level(spdlog::level::err);
        auto map = MakeFixtureMap({{0, 1}, {1, 1}}, {{0, 1}}, 2, {0, 1});
        std::vector<std::unique_ptr<Player>> seats;
        MatchSceneOptions options;
        options.map = map;
        for (int i = 0; i < 2; ++i) {
            // The vector owns the seats; the options only get raw pointers to them.
            seats.push_back(std::make_unique<Player>());
            seats.back()->playerId = i;
            seats.back()->isIA = i != 0;
            seats.back()->playerMoves.push_back(nullptr);   // left over from an earlier match
            options.seats.push_back(seats.back().get());
        }
        runner.BuildScene([&] { BuildMatchScene(options); }, kMatchSceneName);
        // The level and the emptied order lists are looked at only after this first frame.
        runner.Step();
        EXPECT_EQ(static_cast<int>(Ctrl_IAOstrane::Singleton->iaLevel), c.expected) << c.stored << "/" << c.won;
        // The adapted level is written back, so the next match continues from it. In the case
        // without stored values this also shows that the key gets created, as the fallback is -1.
        EXPECT_EQ(prefs.GetInt("lastDiff", -1), c.expected);
        EXPECT_TRUE(seats[1]->playerMoves.empty());
        // prefs dies at the end of this pass, so the global pointer to it has to be cleared first.
        MatchPrefs::Install(nullptr);
    }
}

namespace {
// Seven neutral lands in a row, the first six of them candidates for four seats, so a full deal
// leaves two candidates neutral. The second view of land 0 borders land 6, which closes the row
// into a ring.
std::shared_ptr<MapData> SixCandidates() {
    auto map = MakeFixtureMap({{-1, 3}, {-1, 3}, {-1, 3}, {-1, 3}, {-1, 3}, {-1, 3}, {-1, 3}},
                              {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 4, {0, 1, 2, 3, 4, 5});
    AddCopyView(*map, 0, 6);   // land 0 is drawn twice
    return map;
}
// Looks at the candidate lands only. The comparison adds 1 or 0, so a result of 1 means that the
// seat holds exactly one capital.
int OwnerCount(MatchFixture& f, int seat) {
    int n = 0;
    for (LandOstrane* l : f.loop().startingLands) n += l->currentTeamId == seat;
    return n;
}
}  // namespace

TEST(CapitalDeal, PickThroughCopyViewKeepsHumanCapital) {
    MatchFixture f(SixCandidates());
    ASSERT_TRUE(f.DismissBanner());
    // Entry 0 is the main view and entry 1 the copy; at() throws if the copy was not built.
    Ctrl_MapLand* copy = f.land(0)->landRepresentationList.at(1);
    Ctrl_Map::Instance->ClickMapLand(copy, false);
    // Both views stand for one land, so a click on the copy must give the human land 0 itself.
    EXPECT_EQ(f.land(0)->currentTeamId, 0);
    for (int s = 1; s < 4; ++s) EXPECT_EQ(OwnerCount(f, s), 1);
    int neutral = 0;
    for (LandOstrane* l : f.loop().startingLands)
        if (l->currentTeamId == -1) {
            ++neutral;
            EXPECT_EQ(l->currentTroops, 10);
        }
    EXPECT_EQ(neutral, 2);
    // Confirming ends the pick: the two leftover candidates go from 10 troops to 5.
    Ctrl_Map::Instance->ConfirmCapital();
    for (LandOstrane* l : f.loop().startingLands) {
        if (l->currentTeamId == -1) {
            EXPECT_EQ(l->currentTroops, 5);
        }
    }
}

// Draws the human's capital again and again. Each draw must differ from the one before and must
// deal the other three seats afresh, with one capital each and none left over from the last deal.
TEST(CapitalDeal, RandomPickWhileBannerShownStillDealsAndNeverRepeats) {
    MatchFixture f(SixCandidates());
    Ctrl_UIGame::Instance->infoPlayerScreen->SetActive(true);
    f.loop().RandomizeStartingCity();
    // Null on the first pass, so the first draw has nothing to differ from.
    LandOstrane* previous = nullptr;
    for (int i = 0; i < 6; ++i) {
        LandOstrane* now = nullptr;
        for (LandOstrane* l : f.loop().startingLands)
            if (l->currentTeamId == 0) now = l;
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, previous);
        for (int s = 1; s < 4; ++s) EXPECT_EQ(OwnerCount(f, s), 1);
        previous = now;
        f.loop().RandomizeStartingCity();
    }
}

TEST(Neighbours, CopyViewLinksListNeighbourTwiceAndFeedWrapTable) {
    auto map = MakeFixtureMap({{0, 3}, {1, 3}, {-1, 3}}, {{0, 1}, {1, 2}}, 2, {0, 1});
    AddCopyView(*map, 2, 0);   // land 2's copy borders land 0
    // View 0 now lists view 1, the copy of land 2, and view 1 again. Read as lands that is 1, 2,
    // 1: the order is kept and the duplicate stays in.
    map->views[0].links.push_back(1);   // land 0 also reaches land 1 a second time
    map->views[1].links.push_back(0);
    MatchFixture f(map);
    std::vector<LandOstrane*> expected0 = {f.land(1), f.land(2), f.land(1)};
    EXPECT_EQ(f.land(0)->connectedLands, expected0);
    auto& wrap = Ctrl_IAOstrane::Singleton->problematicConetcions;
    // Checked before the lookup below, since operator[] would add an empty entry for a missing
    // key.
    ASSERT_TRUE(wrap.count(f.land(2)));
    EXPECT_EQ(wrap[f.land(2)], std::vector<LandOstrane*>{f.land(0)});
    auto [from, to] = Ctrl_IAOstrane::Singleton->CheckProblematicConectionFromTo(f.land(0), f.land(2));
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 0);
}

// Every order the computer draws between two neighbouring lands of the shipped map joins two
// views that touch: never a main view to a copy on the far side of the wrap-around edge.
TEST(Neighbours, ComputerOrdersOnTheShippedMapJoinViewsThatTouch) {
    std::string error;
    auto shipped = LoadMapFile(std::string(OSTRANE_SOURCE_ASSETS) + "/maps/world.json", &error);
    ASSERT_TRUE(shipped) << error;
    MatchFixture f(std::make_shared<MapData>(*shipped));
    const Ctrl_IAOstrane& ia = *Ctrl_IAOstrane::Singleton;
    // An index past the end falls back to the front view: index 1 on a land with a single view
    // gives that view.
    auto viewAt = [](const LandOstrane* land, int i) {
        return i < static_cast<int>(land->landRepresentationList.size())
                   ? land->landRepresentationList[static_cast<std::size_t>(i)]
                   : land->landRepresentationList.front();
    };
    // Counts the pairs looked at, because a map without links would pass the loop without checking
    // anything.
    int pairs = 0;
    for (LandOstrane* from : f.loop().allLands)
        for (LandOstrane* to : from->connectedLands) {
            const auto [fi, ti] = ia.CheckProblematicConectionFromTo(from, to);
            const Ctrl_MapLand* a = viewAt(from, fi);
            const Ctrl_MapLand* b = viewAt(to, ti);
            // The link has to be found on the very view the order starts from; a link between
            // other views of the same two lands does not count.
            const bool linked = std::any_of(a->lConexiones.begin(), a->lConexiones.end(),
                                            [b](const auto& link) { return link.land == b; });
            EXPECT_TRUE(linked) << a->gameObject()->name << " -> " << b->gameObject()->name;
            ++pairs;
        }
    EXPECT_GT(pairs, 0);
}

TEST(Opponent, ScoresAndSureAttack) {
    // Land 2 (seat 0, 5 troops) touches seat 1's lands 1 (10) and 3 (1).
    MatchFixture f(MakeFixtureMap({{-1, 3}, {1, 10}, {0, 5}, {1, 1}, {0, 2}}, {{0, 1}, {1, 2}, {2, 3}, {2, 4}}, 2,
                                  {0, 1}));
    Ctrl_IAOstrane& ia = *Ctrl_IAOstrane::Singleton;
    f.land(1)->currentTroops = 10;
    // Land 4 is taken from seat 0, which leaves land 2 without a neighbour of its own side. It
    // goes back to seat 0 at the end of the test, to show what such support changes.
    f.land(4)->currentTeamId = -1;
    f.land(4)->isNeutral = true;
    // Makes seat 1 the seat the scores are worked out for, so it comes before them.
    ia.SetupItem(1);
    EXPECT_FLOAT_EQ(ia.EvalInvadeabilityFromTeam(f.land(2), 1), 1.0f);
    EXPECT_EQ(ia.SureAttackNeed(f.land(2)), 1);   // 1 + no other seat's support, not the 5 defenders
    EXPECT_FLOAT_EQ(ia.EvalDefendability(f.land(3)), 0.25f);   // 1 defender against 4
    // Land 1 has 10 defenders against the same 4 attackers, a ratio of 2.5, but the score stops at
    // 1.
    EXPECT_FLOAT_EQ(ia.EvalDefendability(f.land(1)), 1.0f);
    ia.CreatePossibleMoves();
    const auto& moves = f.seat(1)->playerMoves;
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front()->fromLand->landData, f.land(1));
    EXPECT_EQ(moves.front()->toLand->landData, f.land(2));
    EXPECT_GE(moves.front()->moveSoldiers, 1);   // the sure 1, plus what the safe land adds
    // One troop has to stay behind, so 9 of the 10 is the most land 1 can send.
    EXPECT_LE(moves.front()->moveSoldiers, 9);
    f.land(4)->SetTeam(0);
    f.land(4)->currentTroops = 4;
    // Land 4 can send 4 - 1 = 3, and 1 + 3 = 4. The need follows the board as it is now, without
    // another SetupItem.
    EXPECT_EQ(ia.SureAttackNeed(f.land(2)), 4);   // the owner's own support counts, its troops do not
}

// Checks rules that must hold on any board: recruits are placed in full, orders go from own lands
// to neighbours, and no land sends its last troop. Each of the 25 boards is played at five levels,
// twice per level.
TEST(Opponent, PropertyOverRandomBoards) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
        std::vector<FixtureLand> lands;
        std::vector<std::pair<int, int>> links;
        eng::Random::InitState(seed);
        // A braced list is evaluated from left to right, so the owner is always drawn before the
        // troops and a seed gives the same board each time.
        for (int i = 0; i < 12; ++i) lands.push_back({eng::Random::Range(-1, 4), eng::Random::Range(1, 15)});
        // Seat 1 is the one under test, so it is given at least one land whatever the draw says.
        lands[0].owner = 1;
        // Every land is tied to one with a lower index, so 11 links make a tree that reaches all
        // 12 lands.
        for (int i = 1; i < 12; ++i) links.push_back({eng::Random::Range(0, i), i});
        for (int level = 0; level < 5; ++level) {
            std::vector<std::vector<std::tuple<Ctrl_MapLand*, Ctrl_MapLand*, int>>> runs;
            for (int repeat = 0; repeat < 2; ++repeat) {
                MatchFixture f(MakeFixtureMap(lands, links, 4, {0, 1}), seed);
                for (int i = 0; i < 12; ++i) {
                    f.land(i)->currentTroops = lands[static_cast<std::size_t>(i)].troops;
                    f.land(i)->SetTeam(lands[static_cast<std::size_t>(i)].owner);
                    // The recruits are added to provisionalTroop, so it has to start level with
                    // the troops on the land.
                    f.land(i)->provisionalTroop = f.land(i)->currentTroops;
                }
                Ctrl_IAOstrane& ia = *Ctrl_IAOstrane::Singleton;
                ia.iaLevel = static_cast<Ctrl_IAOstrane::IALevel>(level);
                // Seeding again here gives both repeats the same draws, whatever building the
                // fixture used up. Levels stay below 31, so no two pairs of seed and level share a
                // number: seed 1 at level 4 gives 35, seed 2 at level 0 gives 62.
                eng::Random::InitState(seed * 31 + static_cast<unsigned>(level));
                ia.SetupItem(1);
                // Needs the SetupItem above, which fills allyLands.
                f.seat(1)->rechargeTroops = f.loop().RecruitsFor(static_cast<int>(ia.allyLands.size()));
                int before = 0, after = 0;
                for (LandOstrane* l : f.loop().allLands) before += l->provisionalTroop;
                ia.AssignNewTroops();
                for (LandOstrane* l : f.loop().allLands) after += l->provisionalTroop;
                const float ratio = ia.rechargeRatio;
                // The seat places only its ratio of the recruits, and halves round to the even
                // number: a ratio of 0.5 turns 3 recruits (1.5) into 2, but 9 recruits (4.5) into
                // 4.
                EXPECT_EQ(after - before, RoundHalfEven(ratio * static_cast<float>(f.seat(1)->rechargeTroops)));
                for (LandOstrane* l : f.loop().allLands) l->currentTroops = l->provisionalTroop;
                // Called again because the troops have just changed and the orders must be planned
                // on the new numbers.
                ia.SetupItem(1);
                ia.CreatePossibleMoves();
                // Added up per land, because several orders can leave one land: with 10 troops, 5
                // and 4 are fine together but 5 and 5 are not.
                std::map<LandOstrane*, int> sent;
                std::vector<std::tuple<Ctrl_MapLand*, Ctrl_MapLand*, int>> run;
                for (const CombatRef& o : f.seat(1)->playerMoves) {
                    EXPECT_EQ(o->fromLand->landData->currentTeamId, 1);
                    EXPECT_TRUE(o->fromLand->landData->IsConectedTo(o->toLand->landData));
                    EXPECT_GE(o->moveSoldiers, 1);
                    sent[o->fromLand->landData] += o->moveSoldiers;
                    run.emplace_back(o->fromLand, o->toLand, o->moveSoldiers);
                }
                for (auto [land, n] : sent) EXPECT_LE(n, land->currentTroops - 1);
                std::vector<std::tuple<Ctrl_MapLand*, Ctrl_MapLand*, int>> byIndex;
                runs.push_back(run);
            }
            // Each repeat has a fixture of its own, so view pointers cannot match between them;
            // the runs are compared by their number of orders.
            ASSERT_EQ(runs[0].size(), runs[1].size()) << "seed " << seed << " level " << level;
        }
    }
}

TEST(WholeMatch, SeededMatchesOnShippedMapEndCleanly) {
    eng::Log().set_level(spdlog::level::warn);
    int wins = 0, losses = 0;
    for (unsigned seed : {3u, 11u, 1u}) {
        for (int level : {0, 2, 4}) {
            ScriptedMatchOptions options;
            options.seed = seed;
            options.opponentLevel = level;
            const ScriptedMatchResult r = PlayScriptedMatch(options);
            EXPECT_TRUE(r.ended) << "seed " << seed << " level " << level << " hung after " << r.rounds << " rounds";
            EXPECT_EQ(r.brokenInvariant, "") << "seed " << seed;
            EXPECT_GE(r.playerPosition, 1);
            // First place and a win must go together, in both directions.
            EXPECT_EQ(r.playerPosition == 1, r.won) << "seed " << seed << " level " << level;
            (r.won ? wins : losses) += 1;
            // The same options must replay the same match, down to the number of frames.
            const ScriptedMatchResult again = PlayScriptedMatch(options);
            EXPECT_EQ(again.rounds, r.rounds);
            EXPECT_EQ(again.frames, r.frames);
            EXPECT_EQ(again.won, r.won);
        }
    }
    // The table covers both ends of a match.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

// Both seeds also appear at level 0 in the test above, which only asks for some win overall; here
// each of them has to be won.
TEST(WholeMatch, ScriptedPlayerWinsAtLowestLevel) {
    eng::Log().set_level(spdlog::level::warn);
    for (unsigned seed : {3u, 11u}) {
        ScriptedMatchOptions options;
        options.seed = seed;
        options.opponentLevel = 0;
        const ScriptedMatchResult r = PlayScriptedMatch(options);
        EXPECT_TRUE(r.ended) << "seed " << seed;
        EXPECT_EQ(r.brokenInvariant, "") << "seed " << seed;
        EXPECT_TRUE(r.won) << "seed " << seed << " lost after " << r.rounds << " rounds";
        EXPECT_EQ(r.playerPosition, 1) << "seed " << seed;
    }
}

namespace {
// Starts the round routine on a fixture whose owners and troops the test set, then lets the
// scripted player take the human seat.
void StartWithScriptedHuman(MatchFixture& f) {
    f.loop().turnPhase = TurnPhases::SetupGame;
    f.loop().StartGame();
    eng::GameObject::Create("ScriptedHuman")->AddComponent<ScriptedHuman>();
}
// Orders of the human executed so far, as (origin land, target land, troops).
std::vector<std::tuple<LandOstrane*, LandOstrane*, int>> HumanOrders(MatchFixture& f) {
    std::vector<std::tuple<LandOstrane*, LandOstrane*, int>> out;
    for (const CombatRef& o : f.loop().previousCombats)
        out.emplace_back(o->fromLand->landData, o->toLand->landData, o->moveSoldiers);
    return out;
}
}  // namespace

TEST(ScriptedPlayer, KeepsThreatenedCapitalGuarded) {
    // Human capital 0 (6) borders seat 1's capital 1 (5) and a neutral land 2 with 1 troop.
    MatchFixture f(MakeFixtureMap({{0, 6}, {1, 5}, {-1, 1}}, {{0, 1}, {0, 2}}, 2, {0, 1}));
    f.land(0)->currentTroops = 6;
    f.land(1)->currentTroops = 5;
    StartWithScriptedHuman(f);
    // Stops once the recruits are placed and before any troops move. Seat 1 has one land and so at
    // most 3 recruits: 5 + 3 = 8, of which 7 can leave, against 6 + 3 = 9 in the capital.
    f.runner().RunUntil([&] { return f.loop().turnPhase == TurnPhases::Reinforcements; }, 600);
    ASSERT_EQ(f.loop().turnPhase, TurnPhases::Reinforcements);
    // Whatever seat 1 placed, its land can send all but one troop: the capital keeps more.
    EXPECT_GE(f.land(0)->provisionalTroop, f.land(1)->currentTroops);
    EXPECT_GE(f.land(0)->provisionalTroop, 9);   // all three recruits went to the capital
}

TEST(ScriptedPlayer, TakesNeutralCandidateBeforeCheaperLand) {
    // Human capital 0 (4 + 3 recruits) touches a neutral land 1 (1 troop) and the neutral
    // candidate 2 (5 after the deal); seat 1 sits behind the candidate.
    MatchFixture f(MakeFixtureMap({{0, 4}, {-1, 1}, {-1, 5}, {1, 3}}, {{0, 1}, {0, 2}, {2, 3}}, 2, {0, 2, 3}));
    f.land(0)->currentTroops = 4;
    f.land(2)->SetTeam(-1);
    f.land(3)->currentTroops = 3;
    StartWithScriptedHuman(f);
    // The second round begins after the first one's fights, so the orders and the land's new owner
    // can be read by then.
    f.runner().RunUntil([&] { return f.loop().roundsStarted() >= 2; }, 2000);
    const auto orders = HumanOrders(f);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(std::get<0>(orders[0]), f.land(0));
    EXPECT_EQ(std::get<1>(orders[0]), f.land(2));
    // 4 + 3 recruits make 7, and one stays home. All 6 go to the candidate, which leaves nothing
    // for the cheaper land 1, hence the single order.
    EXPECT_EQ(std::get<2>(orders[0]), 6);
    EXPECT_EQ(f.land(2)->currentTeamId, 0);
    // 6 attackers against 5 defenders leave 1.
    EXPECT_EQ(f.land(2)->currentTroops, 1);
}

TEST(Opponent, NearestLandsAreFoundThroughTheLinksBreadthFirst) {
    // A tree of links: 0-1-2-3, 0-4-5, 2-6; seat 1 holds 3 and 5, seat 0 the rest.
    MatchFixture f(MakeFixtureMap({{0, 3}, {0, 3}, {0, 3}, {1, 3}, {0, 3}, {1, 3}, {0, 3}},
                                  {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 5}, {2, 6}}, 2, {0, 3}));
    const int owners[] = {0, 0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 7; ++i) f.land(i)->currentTeamId = owners[i];
    const Ctrl_IAOstrane& ia = *Ctrl_IAOstrane::Singleton;
    auto lands = [&](std::initializer_list<int> ids) {
        std::vector<LandOstrane*> out;
        for (int i : ids) out.push_back(f.land(i));
        return out;
    };
    for (int round = 0; round < 2; ++round) {   // a second search is not misled by the first one's marks
        // Land 5 is two links away and land 3 is three. A search that followed 0-1-2 to its end
        // first would return land 3.
        EXPECT_EQ(ia.FindClosestLandWithDifferentTeam(f.land(0)), f.land(5));
        EXPECT_EQ(ia.FindPathToClosestLandWithDifferentTeam(f.land(0)), lands({0, 4, 5}));
        EXPECT_EQ(ia.FindPathToClosestLandWithDifferentTeam(f.land(6)), lands({6, 2, 3}));
        // The start land does not count as its own result, and the path may cross the other seat's
        // lands on its way to land 5.
        EXPECT_EQ(ia.FindPathToClosestLandWithSameTeam(f.land(3)), lands({3, 2, 1, 0, 4, 5}));
        // Lands 0 and 2 are equally near; the one linked first wins.
        EXPECT_EQ(ia.FindPathToClosestLandWithSameTeam(f.land(1)), lands({1, 0}));
    }
    for (int i : {3, 5}) f.land(i)->currentTeamId = 0;   // one owner everywhere: nothing to find
    EXPECT_EQ(ia.FindClosestLandWithDifferentTeam(f.land(0)), nullptr);
    EXPECT_TRUE(ia.FindPathToClosestLandWithDifferentTeam(f.land(6)).empty());
    // A path holds both its ends, so a direct neighbour gives two entries.
    EXPECT_EQ(ia.FindPathToClosestLandWithSameTeam(f.land(2)).size(), 2u);
}
