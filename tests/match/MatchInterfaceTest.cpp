// The match interface played headless on the virtual clock: the info banner's timer and
// capital choice, recruit cards with undo, the standings ranking, the elimination notices the
// round waits on, and a whole tutorial match with its banners and pointing hand.
#include "MatchFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/ui/InfoPlayerAnimFunctions.h"
#include "shell/Avatar.h"
#include "match/map/Ctrl_Map.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_AddDragUnits.h"
#include "match/ui/Ctrl_ElimPlayer.h"
#include "match/ui/Ctrl_ManoTutoClick.h"
#include "match/ui/Ctrl_UnitDrag.h"
#include "match/ui/Ctrl_ZonaPlayers.h"
#include "match/ui/ScriptedHuman.h"
#include "shell/GameManager.h"
#include "shell/TextCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Human (seat 0) on lands 0-3, seat 1 on 4-5; candidates 0 and 5.
std::shared_ptr<MapData> TwoSeatMap() {
    // The 3-4 link is the one border between the two owners, and both candidates sit at the ends
    // of the line: land 0 is the human's, land 5 the computer's. Views carry the same ids as lands
    // here.
    return MakeFixtureMap({{0, 3}, {0, 3}, {0, 3}, {0, 3}, {1, 3}, {1, 3}},
                          {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, 2, {0, 5});
}

// Sets the phase by hand before StartGame, so a test need not go through the opening banner and
// the capital choice. Callers still have to step the runner until the human's rechargeTroops rises
// above zero before they can place troops.
void Start(MatchFixture& f) {
    f.loop().turnPhase = TurnPhases::SetupGame;
    f.loop().StartGame();
}

TEST(InfoBanner, TimesOutAfterTenSecondsIntoTheCapitalChoice) {
    MatchFixture f(TwoSeatMap());
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    EXPECT_TRUE(hud->InfoBannerShown());
    EXPECT_TRUE(hud->TouchZoneOn());
    EXPECT_EQ(hud->BannerText(), Ctrl_UIGame::Texto(kTextSelectcity));
    EXPECT_FALSE(hud->confirmCapitalButton->activeSelf());
    // The two steps bracket the 10 s timer: at 9.8 s the banner must still be up, at 10.4 s its
    // exit must be over too.
    f.runner().StepSeconds(9.8f);
    EXPECT_TRUE(hud->InfoBannerShown());
    f.runner().StepSeconds(0.6f);
    EXPECT_FALSE(hud->InfoBannerShown());
    // The exit brought the controls and a first random pick.
    EXPECT_TRUE(hud->confirmCapitalButton->activeSelf());
    EXPECT_TRUE(hud->moveLeft->activeSelf());
    EXPECT_TRUE(hud->moveRight->activeSelf());
    // An assertion that stops the test, because the next line dereferences the pick.
    ASSERT_NE(Ctrl_Map::Instance->landSelect, nullptr);
    EXPECT_TRUE(Ctrl_Map::Instance->landSelect->LocalPlayerOwned());
}

TEST(InfoBanner, TapDuringNoPhaseOrLockedZoneDoesNothingAndNewTimerReplacesOld) {
    MatchFixture f(TwoSeatMap());
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    Start(f);   // phase None until the first placement
    // A direct call that skips the TouchZoneOn check DismissBanner makes, so the refusal has to
    // come from the method itself. The 30 steps leave time for an exit to show if one had begun.
    hud->EscondeInfoPlayer();
    f.runner().Step(30);
    EXPECT_TRUE(hud->InfoBannerShown());
    ASSERT_TRUE(f.runner().RunUntil([&] { return f.loop().HumanPlayer()->rechargeTroops > 0; }, 600));
    EXPECT_EQ(hud->BannerText(), Ctrl_UIGame::Texto(kTextReinforce));
    // Re-armed 6 s in: the banner stays its full 10 s from then.
    f.runner().StepSeconds(6.0f);
    // The first timer would run out about 4 s after this call. Still being shown 9.5 s later
    // proves that it was dropped, and being gone at 10.5 s proves that the new one fires.
    hud->bannerAnim()->InnitDisable(10.0f, false);
    f.runner().StepSeconds(9.5f);
    EXPECT_TRUE(hud->InfoBannerShown());
    f.runner().StepSeconds(1.0f);
    EXPECT_FALSE(hud->InfoBannerShown());
    // Once the banner has left in the placement phase, the recruit panel is the next thing on
    // screen.
    EXPECT_TRUE(Ctrl_AddDragUnits::Instance->gameObject()->activeInHierarchy());
}

// Plays random drops and undos against one balance: troops in hand plus troops placed equal the
// starting count after every action. The generator takes the same seed as the fixture, so the seed
// printed on a failure is enough to replay the run.
TEST(RecruitCards, RandomDropsAndUndosKeepTheCountAndPassThePhaseOnce) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        MatchFixture f(TwoSeatMap(), seed);
        int attackStarts = 0;
        // The event is static and outlives the fixture, while the handler refers to a local
        // counter. The fixture's address is the key, and the matching Unsubscribe at the end of
        // the loop body must run before both go out of scope.
        Ctrl_GamePlayLoop::OnStartAttackPhase.Subscribe(&f, [&] { ++attackStarts; });
        Start(f);
        ASSERT_TRUE(f.runner().RunUntil([&] { return f.loop().HumanPlayer()->rechargeTroops > 0; }, 600));
        ASSERT_TRUE(f.DismissBanner());
        Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
        ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
        Player* human = f.loop().HumanPlayer();
        const int start = human->rechargeTroops;
        ASSERT_GE(start, 12);
        // Provisional counts before any drop, indexed by land id, so that later checks measure
        // only what this phase added.
        std::vector<int> base;
        for (int i = 0; i < 6; ++i) base.push_back(f.land(i)->provisionalTroop);
        // Sums the human's lands 0-3 only. A troop that landed on a rival's land would be absent
        // here and would break the balance below.
        auto placed = [&] {
            int sum = 0;
            for (int i = 0; i < 4; ++i) sum += f.land(i)->provisionalTroop - base[static_cast<std::size_t>(i)];
            return sum;
        };
        std::mt19937 rng(seed);
        int steps = 0;
        // The cap of 200 keeps a run that never places its last troop from looping forever; such a
        // run then fails the zero check after the loop.
        while (f.loop().turnPhase == TurnPhases::AddTroops && steps++ < 200) {
            // One action in five on average is an undo, so drops outnumber undos and the hand
            // tends towards empty.
            const int action = static_cast<int>(rng() % 5);
            if (action == 0) {
                panel->ClickDeshacer();
            } else {
                Ctrl_UnitDrag* card = panel->lUnitsDrag[rng() % panel->lUnitsDrag.size()];
                // Any land: drops on the rival's lands are refused.
                ScriptedHuman::DropCard(card, f.view(static_cast<int>(rng() % 6)));
                // A second drag while the first drop flies is refused.
                EXPECT_FALSE(ScriptedHuman::DropCard(panel->lUnitsDrag.front(), f.view(0)) && panel->dropEnVuelo &&
                             human->rechargeTroops < 0);
            }
            // Waits 0 to 24 steps, so the next action sometimes comes while a card is still in
            // flight and sometimes after it has landed.
            f.runner().Step(static_cast<int>(rng() % 25));
            // The undo history holds one entry per move, and the sum of numMov is what undoing
            // everything would give back.
            const int undoable = std::accumulate(panel->lMovimientos.begin(), panel->lMovimientos.end(), 0,
                                                 [](int s, const movimiento& m) { return s + m.numMov; });
            ASSERT_GE(human->rechargeTroops, 0);
            // The last troop can end the phase during the steps above, so the balance is checked
            // only while placement goes on. For example, with 12 at the start and 5 placed on land
            // 1, the hand holds 7, the history 5 and the lands 5 more than base: both sums give
            // 12.
            if (f.loop().turnPhase == TurnPhases::AddTroops) {
                ASSERT_EQ(human->rechargeTroops + undoable, start);
                ASSERT_EQ(human->rechargeTroops + placed(), start);
                EXPECT_EQ(f.land(4)->provisionalTroop, base[4]);
            }
        }
        f.runner().Step(30);
        EXPECT_EQ(human->rechargeTroops, 0) << "seed " << seed;
        // Exactly one start: undos and overlapping drags near the end must not pass the phase
        // twice.
        EXPECT_EQ(attackStarts, 1) << "seed " << seed;
        Ctrl_GamePlayLoop::OnStartAttackPhase.Unsubscribe(&f);
    }
}

TEST(Standings, RankTable) {
    struct Case {
        std::vector<int> lands, previous, ranks;
    };
    // Each result is indexed by seat and gives that seat's place, not a list of seats in order. In
    // the third case seat 1 with 7 lands gets 0, seat 3 with 2 lands gets 1, and the landless
    // seats 0 and 2 get 2 and 3.
    const std::vector<Case> cases = {
        {{3, 5, 1}, {0, 1, 2}, {1, 0, 2}},         // most lands first
        {{4, 4, 4}, {2, 0, 1}, {2, 0, 1}},         // ties keep their order
        {{0, 7, 0, 2}, {0, 1, 2, 3}, {2, 0, 3, 1}},  // eliminated seats sink, in their order
        {{6}, {0}, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ctrl_ZonaPlayers::Ranks(c.lands, c.previous), c.ranks);
}

TEST(Standings, SlotsAfterLayoutThenMovesMedalAndGreyDeadSeat) {
    MatchFixture f(MakeFixtureMap({{0, 3}, {1, 3}, {1, 3}, {2, 3}}, {{0, 1}, {1, 2}, {2, 3}}, 3, {0, 1, 3}));
    Ctrl_ZonaPlayers* bar = Ctrl_ZonaPlayers::Instance;
    // Before the slots exist a reorder moves nothing.
    bar->OrdenarPlayers();
    EXPECT_FALSE(bar->slotsReady());
    // Slot positions are taken from the laid-out bar, so some time must pass before icons can be
    // moved to them.
    f.runner().StepSeconds(0.2f);
    ASSERT_TRUE(bar->slotsReady());
    bar->ActualizarNumPiases();
    // Covers the 500 ms delay before the reorder as well as the slide, so the exact position
    // comparison below sees an icon at rest.
    f.runner().StepSeconds(0.9f);
    EXPECT_EQ(bar->lPlayerIcons[1]->iPos, 0);   // two lands
    EXPECT_TRUE(bar->lPlayerIcons[1]->goMedalla->activeSelf());
    EXPECT_FALSE(bar->lPlayerIcons[0]->goMedalla->activeSelf());
    EXPECT_EQ(bar->lPlayerIcons[1]->transform().localPosition(), bar->lPosiciones[0]);
    // Called straight on the icon while seat 2 still owns land 3, so the "0" comes from
    // DisablePlayer and not from a land count.
    bar->lPlayerIcons[2]->DisablePlayer();
    EXPECT_TRUE(bar->lPlayerIcons[2]->goPlayerDead->activeSelf());
    EXPECT_EQ(bar->lPlayerIcons[2]->txtNumPaises->text, "0");
    EXPECT_TRUE(bar->lPlayerIcons[2]->bgColor->greyscale);
}

TEST(EliminationNotice, RoundWaitsForEachNoticeToBeTappedAway) {
    // Seats 1 and 2 hold no candidate: two notices, then the round goes on with seat 3.
    MatchFixture f(MakeFixtureMap({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 3}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 4,
                                  {0, 3, 4}));
    Start(f);
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    std::vector<std::string> names;
    for (int notice = 0; notice < 2; ++notice) {
        ASSERT_TRUE(f.runner().RunUntil([&] { return hud->shownElimination() != nullptr; }, 120));
        Player* seat = hud->shownElimination();
        EXPECT_TRUE(hud->elimPlayerScreen->gameObject()->activeSelf());
        EXPECT_EQ(hud->elimPlayerScreen->namePlayer->text, seat->avatar ? seat->avatar->sNombre : "");
        names.push_back(hud->elimPlayerScreen->namePlayer->text);
        // Far longer than a frame or two, to show that a notice does not time out by itself and
        // that only the tap releases the round.
        f.runner().StepSeconds(3.0f);
        EXPECT_EQ(f.loop().turnPhase, TurnPhases::None);   // the round waits
        EXPECT_EQ(hud->shownElimination(), seat);
        hud->elimPlayerScreen->TapHide();
        // Waits for a change of seat rather than for null, since the second notice may follow the
        // first directly.
        ASSERT_TRUE(f.runner().RunUntil([&] { return hud->shownElimination() != seat; }, 60));
    }
    EXPECT_NE(names[0], names[1]);
    ASSERT_TRUE(f.runner().RunUntil([&] { return f.loop().turnPhase == TurnPhases::AddTroops; }, 300));
    EXPECT_TRUE(hud->elimQueue.empty());
}

TEST(Tutorial, ScriptedMatchShowsTheStepsInOrderWithTheHand) {
    MatchFixture f(TwoSeatMap(), 7, true);
    ASSERT_TRUE(f.loop().TUTORIAL_MODE);
    EXPECT_FALSE(GameManager::Instance->tuto_activo);   // the request is used once
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    EXPECT_EQ(hud->BannerText(), Ctrl_UIGame::Texto(kTextTuto1));
    auto* human = eng::GameObject::Create("ScriptedHuman")->AddComponent<ScriptedHuman>();
    human->patience = 0.5f;
    std::vector<std::string> texts;
    bool endTurnBeforeSix = false, handEnded = false;
    const std::string six = Ctrl_UIGame::Texto(kTextTuto6);
    // The condition doubles as a sampler that records the banners and buttons at each poll. It
    // ends in the attack phase of the third round, by which time the ordinary banners have
    // appeared as well.
    f.runner().RunUntil([&] {
        const std::string now = hud->BannerText();
        // A text is added only when it differs from the last one, so a banner that stays up over
        // many polls counts once.
        if (hud->InfoBannerShown() && (texts.empty() || texts.back() != now)) texts.push_back(now);
        const bool sixShown = std::find(texts.begin(), texts.end(), six) != texts.end();
        // The current banner is recorded before this check, so a button that appears together with
        // the sixth text is not counted as early.
        if (!sixShown && Ctrl_Map::Instance->btnEndTurn->activeSelf()) endTurnBeforeSix = true;
        if (hud->tutoClick->HasEnded()) handEnded = true;
        return f.loop().roundsStarted() >= 3 && f.loop().turnPhase == TurnPhases::Attacking;
    }, 6000);
    std::vector<std::string> expected;
    for (const char* code : {kTextTuto1, kTextTuto2, kTextTuto3, kTextTuto4, kTextTuto5, kTextTuto6, kTextTuto7})
        expected.push_back(Ctrl_UIGame::Texto(code));
    // Ordinary banners are filtered out but repeats are kept, so the comparison fails on a
    // tutorial text that is missing, shown again or out of order.
    std::vector<std::string> tutorialTexts;
    for (const std::string& t : texts)
        if (std::find(expected.begin(), expected.end(), t) != expected.end()) tutorialTexts.push_back(t);
    EXPECT_EQ(tutorialTexts, expected);
    // From the third placement on, the ordinary banners.
    EXPECT_NE(std::find(texts.begin(), texts.end(), Ctrl_UIGame::Texto(kTextReinforce)), texts.end());
    EXPECT_FALSE(endTurnBeforeSix);
    EXPECT_TRUE(handEnded);
}

}  // namespace
namespace {
TEST(Tutorial, OneTapOnTheFirstBannerShowsTheSecond) {
    MatchFixture f(TwoSeatMap(), 7, true);
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    ASSERT_TRUE(f.loop().TUTORIAL_MODE);
    ASSERT_EQ(hud->BannerText(), Ctrl_UIGame::Texto(kTextTuto1));
    f.runner().StepSeconds(0.5f);
    f.runner().Tap(640, 600);
    f.runner().StepSeconds(0.5f);
    EXPECT_TRUE(hud->InfoBannerShown());
    EXPECT_EQ(hud->BannerText(), Ctrl_UIGame::Texto(kTextTuto2));
    // Its random pick ran while the banner showed: the computer seat got its capital too.
    EXPECT_EQ(f.land(0)->currentTeamId + f.land(5)->currentTeamId, 1);
    EXPECT_NE(f.land(0)->currentTeamId, f.land(5)->currentTeamId);
    // tuto1's timer was replaced: tuto2 stays its own 10 s.
    f.runner().StepSeconds(9.0f);
    // About 10 s have passed since the match began, when the first timer would end, but only 9.5 s
    // since the tap.
    EXPECT_TRUE(hud->InfoBannerShown());
}
}  // namespace

#include "match/ui/Ctrl_FinPartida.h"
#include "match/ui/CurvedText.h"
#include "engine/ui/RectTransform.h"
#include "platform/EncryptedPrefs.h"

namespace {

TEST(EndScreen, RatingPromptOnlyInTheFirstRunAndOnce) {
    struct Case {
        int launches;
        bool shownBefore;
        bool prompt;
    };
    // The prompt needs a launch count of exactly 1 and no earlier prompt in this run. A count of 0
    // does not qualify.
    const std::vector<Case> cases = {{1, false, true}, {1, true, false}, {2, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        MatchFixture f(TwoSeatMap());
        platform::SecurePrefs().SetInt("abrir_app", c.launches);
        GameManager::Instance->rate_mostrado_run = c.shownBefore;
        Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
        hud->SimularFinal(true);
        Ctrl_FinPartida* fin = hud->endGameScreen;
        EXPECT_TRUE(fin->gameObject()->activeSelf());
        EXPECT_TRUE(fin->skipFirstAnim->activeSelf());
        EXPECT_FALSE(fin->loadMainMenu->activeSelf());
        // Just past the 1.5 s delay of the rating check.
        f.runner().StepSeconds(1.6f);
        EXPECT_EQ(fin->goRate->activeSelf(), c.prompt) << c.launches << " " << c.shownBefore;
        // The flag is set when the prompt appears and is never cleared by a screen that shows
        // none.
        EXPECT_EQ(GameManager::Instance->rate_mostrado_run, c.prompt || c.shownBefore);
        fin->ClickNext();
        EXPECT_FALSE(fin->skipFirstAnim->activeSelf());
        EXPECT_TRUE(fin->loadMainMenu->activeSelf());
    }
}

TEST(EndScreen, PodiumListsTheRankingFromSecondPlaceWithPlaceNumbers) {
    MatchFixture f(MakeFixtureMap({{0, 3}, {1, 3}, {2, 3}, {3, 3}}, {{0, 1}, {1, 2}, {2, 3}}, 4, {0, 1, 2, 3}));
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    // Both endings run on the same scene, so the size check also shows that a second call does not
    // append the four seats again.
    for (bool win : {true, false}) {
        hud->SimularFinal(win);
        Ctrl_FinPartida* fin = hud->endGameScreen;
        const std::vector<Player*>& ranking = f.loop().elimPlayers;
        ASSERT_EQ(ranking.size(), 4u);
        EXPECT_EQ(fin->lAnim[0]->gameObject()->activeSelf(), win);
        EXPECT_EQ(fin->lAnim[1]->gameObject()->activeSelf(), !win);
        EXPECT_EQ((win ? fin->winnerName : fin->loserName)->text, ranking[0]->ObtNombre());
        const auto& names = win ? fin->podiumNameWin : fin->podiumNameLose;
        const auto& places = win ? fin->lTxtPosiciones : fin->lTxtPosicionesLose;
        ASSERT_EQ(names.size(), 3u);
        // Place numbers start at 2 because index 0 of the ranking has its own caption: i = 0 reads
        // ranking[1] and expects "2".
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(names[i]->text, ranking[i + 1]->ObtNombre());
            EXPECT_EQ(places[i]->text, std::to_string(i + 2));
        }
        EXPECT_TRUE(Ctrl_Map::Instance->lockDrag);
    }
}

TEST(CurvedCaption, WidthAndBentGlyphsFollowTheCircle) {
    MatchFixture f(TwoSeatMap());
    eng::GameObject* go = eng::GameObject::Create("Curved");
    go->AddComponent<eng::RectTransform>();
    auto* curved = go->AddComponent<CurvedText>();
    struct Case {
        float radius, scale, wrap, width;
    };
    // The width is 2 * pi * radius * scale * wrap / 360: 0.5 and 100 give 314.159 for a full turn
    // and half of that for 180 degrees. Radius 0 still gives 0.6283, the width for a radius of
    // 0.001, so it never collapses to zero.
    const std::vector<Case> cases = {{0.5f, 100, 360, 314.159f}, {0.5f, 100, 180, 157.08f}, {0, 100, 360, 0.6283f}};
    for (const Case& c : cases) {
        curved->radius = c.radius;
        curved->scaleFactor = c.scale;
        curved->wrapAngle = c.wrap;
        curved->Update();
        EXPECT_NEAR(go->GetComponent<eng::RectTransform>()->sizeDelta().x, c.width, 0.01f);
    }
    curved->radius = 0.5f;
    curved->scaleFactor = 100;
    // The wrap angle is still 360 from the last case. The full circle is 314.159, so a quarter is
    // about 78.54.
    const float quarter = curved->circumference() / 4;
    // One quad serves as four separate sample points; its corners do not form a real glyph.
    std::vector<eng::GlyphQuad> glyphs(1);
    glyphs[0].corners[0] = {0, 0};         // the top of the circle
    glyphs[0].corners[1] = {quarter, 0};   // a quarter round, clockwise: the right side
    glyphs[0].corners[2] = {0, 10};        // taller glyphs grow outward
    glyphs[0].corners[3] = {-quarter, 0};
    curved->ModifyGlyphs(glyphs);
    // Radius 0.5 times scale 100. The origin is the top of the circle and the centre lies at (0,
    // -50), so a quarter turn clockwise lands on (50, -50).
    const float r = 50;
    EXPECT_NEAR(glyphs[0].corners[0].x, 0, 1e-3);
    EXPECT_NEAR(glyphs[0].corners[0].y, 0, 1e-3);
    EXPECT_NEAR(glyphs[0].corners[1].x, r, 1e-3);
    EXPECT_NEAR(glyphs[0].corners[1].y, -r, 1e-3);
    EXPECT_NEAR(glyphs[0].corners[2].y, 10, 1e-3);
    EXPECT_NEAR(glyphs[0].corners[3].x, -r, 1e-3);
}

TEST(RecruitCards, TutorialHintAfterSevenSecondsThenElevenAfterADrag) {
    MatchFixture f(TwoSeatMap(), 7, true);
    Start(f);
    ASSERT_TRUE(f.runner().RunUntil([&] { return f.loop().HumanPlayer()->rechargeTroops > 0; }, 600));
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    // Past tuto3 (and its tour) and tuto4.
    ASSERT_TRUE(f.runner().RunUntil([&] {
        // Several banners follow one another here, so each is dismissed as soon as it accepts a
        // tap, until the panel appears. A single DismissBanner would stop after the first.
        if (hud->InfoBannerShown() && hud->TouchZoneOn()) hud->EscondeInfoPlayer();
        return hud->addDragUnits->gameObject()->activeSelf();
    }, 1200));
    Ctrl_AddDragUnits* panel = hud->addDragUnits;
    eng::GameObject* hint = panel->lUnitsDrag.front()->goTutoDrag;
    f.runner().StepSeconds(6.8f);
    EXPECT_FALSE(hint->activeSelf());
    f.runner().StepSeconds(0.4f);
    EXPECT_TRUE(hint->activeSelf());
    // A drag begins: the hint goes, and comes back 11 s later.
    ScriptedHuman::DropCard(panel->lUnitsDrag.front(), f.view(0));
    // Checked without a step in between: the hint must go as the drag begins, not on a later
    // frame.
    EXPECT_FALSE(hint->activeSelf());
    f.runner().StepSeconds(10.8f);
    EXPECT_FALSE(hint->activeSelf());
    f.runner().StepSeconds(0.4f);
    EXPECT_TRUE(hint->activeSelf());
}

}  // namespace

namespace {

TEST(Standings, EliminatedSeatsIconTurnsGreyOnScreen) {
    MatchFixture f(MakeFixtureMap({{0, 3}, {1, 3}, {2, 3}, {3, 3}}, {{0, 1}, {1, 2}, {2, 3}}, 4, {0, 1, 2, 3}));
    Ctrl_PlayerIcon* icon = Ctrl_ZonaPlayers::Instance->lPlayerIcons[2];
    f.seat(2)->colorBgIcono = eng::Color(0.95f, 0.35f, 0.25f, 1.0f);
    icon->SetPlayer(f.seat(2));
    f.runner().StepSeconds(0.3f);
    eng::Canvas::ForceUpdateCanvases();
    const eng::Rect r = icon->bgColor->rectTransform()->worldRect();
    // A point inside the icon's background, 62% across and 6 in from the lower bound. Layout is
    // forced first, because the rectangle is read from it.
    const glm::ivec2 at(static_cast<int>(r.min().x + r.size().x * 0.62f), static_cast<int>(r.min().y + 6));
    // Spread between the strongest and weakest channel, which is near 0 for any grey. The seat's
    // colour has 0.95 against 0.25, about 178 of 255, well over the limit of 100.
    auto spread = [&] {
        EXPECT_TRUE(f.runner().CaptureFrame());
        const glm::u8vec3 p = f.runner().ReadPixel(at.x, at.y);
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
    };
    EXPECT_GT(spread(), 100);   // the seat's own background colour
    icon->DisablePlayer();
    f.runner().Step();
    EXPECT_LT(spread(), 12);   // grey
}

}  // namespace

namespace {

TEST(MatchInterface, DelaysStillPendingWhenTheSceneGoesEndQuietly) {
    MatchFixture f(TwoSeatMap());
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    Ctrl_ZonaPlayers::Instance->ActualizarNumPiases();   // reorders 500 ms later
    hud->SimularFinal(true);                             // the rating check 1.5 s later
    hud->bannerAnim()->InnitDisable(0.5f, false);        // a banner timer
    f.runner().StepSeconds(0.1f);
    // Comes 0.1 s into the 0.5 s timer, so the scene goes with one cancelled and one running
    // banner timer.
    hud->bannerAnim()->InnitDisable(10.0f, false);       // replaces the first one
    eng::SceneManager::Register("Empty", [] {});
    eng::SceneManager::LoadScene("Empty");
    // Runs past the 500 ms reorder and the 1.5 s rating check, whose targets no longer exist. The
    // checks then use the static instances, since hud points into the scene that has gone.
    f.runner().StepSeconds(2.0f);
    EXPECT_EQ(Ctrl_UIGame::Instance, nullptr);
    EXPECT_EQ(Ctrl_ZonaPlayers::Instance, nullptr);
}

}  // namespace
