// The match as a player meets it: taps on the drawn lands through the camera and the event
// system, the troop-count pop-up and the HUD buttons, on the shipped map, headless.
#include "engine/headless/HeadlessRunner.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/map/Ctrl_SelectTropas.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/Ctrl_AddDragUnits.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_UnitDrag.h"
#include "match/ui/ScriptedHuman.h"
#include "match/rules/Player.h"
#include "scenes/BannerRoom.h"
#include "scenes/MatchScene.h"
#include "scenes/MatchViews.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class MatchViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        MatchPrefs::Install(&prefs);
        runner.BuildScene([] { ASSERT_TRUE(BuildMatchScene({})); }, kMatchSceneName);
        runner.Step(2);
        loop = Ctrl_GamePlayLoop::Instance;
        map = Ctrl_Map::Instance;
        ASSERT_NE(loop, nullptr);
        ASSERT_NE(map, nullptr);
        TapBannerAway();
    }
    // A tap on the info banner; its exit then ends.
    void TapBannerAway() {
        Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
        ASSERT_TRUE(runner.RunUntil([hud] { return hud->InfoBannerShown() && hud->TouchZoneOn(); }, 600));
        runner.Tap(640, 360);
        ASSERT_TRUE(runner.RunUntil([hud] { return !hud->InfoBannerShown(); }, 120));
    }
    // Drags a recruit card with the pointer onto a view's centre.
    void DragCard(Ctrl_UnitDrag* card, const Ctrl_MapLand* view) {
        Settle();
        const auto p = ScreenPoint(view);
        ASSERT_TRUE(p) << view->gameObject()->name << " is not on screen " << last;
        eng::Canvas::ForceUpdateCanvases();
        const glm::vec2 c = card->GetComponent<eng::RectTransform>()->worldRect().center();
        runner.PointerDown(c.x, c.y);
        runner.Step();
        for (int i = 1; i <= 10; ++i) {
            runner.PointerMove(c.x + (p->x - c.x) * i / 10.0f, c.y + (p->y - c.y) * i / 10.0f);
            runner.Step();
        }
        runner.PointerUp(p->x, p->y);
        runner.Step();
    }
    void TearDown() override { MatchPrefs::Install(nullptr); }

    // Where a view's centre is on screen, when it is visible and no HUD element covers it.
    std::optional<glm::vec2> ScreenPoint(const Ctrl_MapLand* view) {
        const auto p = eng::SceneCamera::main()->WorldToScreenPoint(view->transform().position());
        if (!p || p->x < 5 || p->y < 5 || p->x > 1275 || p->y > 715) return std::nullopt;
        const glm::vec2 point(p->x, p->y);
        if (auto ui = eng::EventSystem::Get().RaycastUi(point); ui.valid()) {
            last.clear();
            for (const eng::Transform* t = &ui.gameObject->transform; t; t = t->parent()) last = t->gameObject()->name + "/" + last;
            last += " at " + std::to_string(point.x) + "," + std::to_string(point.y);
            return std::nullopt;
        }
        return point;
    }
    // Lets a running camera move end, so that projected points stay put.
    void Settle() { runner.RunUntil([this] { return !map->moviendo; }, 120); }
    void TapView(const Ctrl_MapLand* view) {
        Settle();
        const auto p = ScreenPoint(view);
        ASSERT_TRUE(p) << view->gameObject()->name << " is not on screen " << last;
        runner.Tap(p->x, p->y);
    }
    std::string last;
    void DoubleTapView(const Ctrl_MapLand* view) {
        Settle();
        const auto p = ScreenPoint(view);
        ASSERT_TRUE(p) << view->gameObject()->name << " is not on screen";
        runner.Tap(p->x, p->y);
        runner.Tap(p->x, p->y);
    }
    void TapButton(eng::GameObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name << " is hidden";
        eng::Canvas::ForceUpdateCanvases();
        const glm::vec2 c = button->GetComponent<eng::RectTransform>()->worldRect().center();
        runner.Tap(c.x, c.y);
    }
    eng::GameObject* SelectorButton(const char* name) {
        for (eng::Transform* child : map->pNumTropas->transform().children())
            if (child->gameObject()->name == name) return child->gameObject();
        return nullptr;
    }
    Ctrl_MapLand* VisibleCandidate() {
        for (LandOstrane* land : loop->startingLands)
            if (ScreenPoint(land->mainView())) return land->mainView();
        return nullptr;
    }

    MemoryMatchPrefs prefs;
    eng::HeadlessRunner runner{1280, 720, 60, 7};
    Ctrl_GamePlayLoop* loop = nullptr;
    Ctrl_Map* map = nullptr;
};

TEST_F(MatchViewTest, DoubleTapOnCandidateSelectsItAsCapital) {
    ASSERT_EQ(loop->turnPhase, TurnPhases::SetupGame);
    // The banner's exit made a first random pick.
    Ctrl_MapLand* random = map->landSelect;
    ASSERT_NE(random, nullptr);
    EXPECT_TRUE(random->LocalPlayerOwned());
    Ctrl_MapLand* candidate = nullptr;
    for (LandOstrane* land : loop->startingLands)
        if (land->mainView() != random && ScreenPoint(land->mainView())) candidate = land->mainView();
    ASSERT_NE(candidate, nullptr);
    // A single tap does nothing during the capital choice.
    TapView(candidate);
    EXPECT_EQ(map->landSelect, random);
    runner.StepSeconds(0.5f);
    DoubleTapView(candidate);
    EXPECT_EQ(map->landSelect, candidate);
    EXPECT_TRUE(candidate->seleccionado());
    EXPECT_TRUE(candidate->LocalPlayerOwned());
    EXPECT_TRUE(Ctrl_UIGame::Instance->confirmVisible());
}

TEST_F(MatchViewTest, CapitalRecruitsOneOrderAndEndTurnByTaps) {
    Ctrl_MapLand* capital = VisibleCandidate();
    ASSERT_NE(capital, nullptr);
    DoubleTapView(capital);
    ASSERT_EQ(map->landSelect, capital);
    Settle();
    TapButton(Ctrl_UIGame::Instance->confirmCapitalButton);
    ASSERT_TRUE(runner.RunUntil(
        [&] { return loop->turnPhase == TurnPhases::AddTroops && loop->HumanPlayer()->rechargeTroops > 0; }, 600));
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    runner.RunUntil([&] { return !hud->shownElimination(); }, 60);
    runner.StepSeconds(1.1f);  // the zoom back to the playing depth

    // Recruits: the banner goes, then cards dragged onto the capital: a card worth more
    // than the recruits is greyed and refuses the drag, two single troops, an undo of the
    // second, and the `all` card with the rest.
    Player* human = loop->HumanPlayer();
    const int recruits = human->rechargeTroops;
    ASSERT_EQ(recruits, 3);
    const int before = capital->landData->provisionalTroop;
    TapBannerAway();
    // The capital in the middle of the screen, clear of the card panel.
    map->MoverALand(capital, false);
    Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
    ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
    // A tap on an own land places nothing now.
    TapView(capital);
    EXPECT_FALSE(map->pNumTropas->gameObject()->activeSelf());
    EXPECT_EQ(human->rechargeTroops, recruits);
    Ctrl_UnitDrag* five = panel->lUnitsDrag[1];
    ASSERT_EQ(five->iValor, 5);
    EXPECT_FALSE(five->disponible);
    EXPECT_FLOAT_EQ(five->GetComponent<eng::CanvasGroup>()->alpha, 0.4f);
    EXPECT_EQ(panel->lUnitsDrag.back()->iValor, 3);
    DragCard(five, capital);
    runner.StepSeconds(0.4f);
    EXPECT_EQ(human->rechargeTroops, recruits);
    EXPECT_FALSE(panel->goDeshacer->activeSelf());
    for (int i = 0; i < 2; ++i) {
        DragCard(panel->lUnitsDrag[0], capital);
        runner.StepSeconds(0.4f);
    }
    EXPECT_EQ(capital->landData->provisionalTroop, before + 2);
    EXPECT_EQ(human->rechargeTroops, recruits - 2);
    EXPECT_TRUE(panel->goDeshacer->activeSelf());
    panel->ClickDeshacer();
    EXPECT_EQ(human->rechargeTroops, recruits - 1);
    EXPECT_EQ(capital->landData->provisionalTroop, before + 1);
    EXPECT_EQ(Ctrl_UIGame::Instance->bannerNumberText->text, std::to_string(recruits - 1));
    DragCard(panel->lUnitsDrag.back(), capital);
    runner.StepSeconds(0.4f);
    EXPECT_EQ(capital->landData->provisionalTroop, before + recruits);
    EXPECT_EQ(human->rechargeTroops, 0);
    ASSERT_TRUE(runner.RunUntil([&] { return loop->turnPhase == TurnPhases::Attacking; }, 600));
    TapBannerAway();
    Settle();

    // One order: origin (the capital's view the camera went to), then a neighbour on screen,
    // then 3 troops in the pop-up.
    Ctrl_MapLand* origin = nullptr;
    for (Ctrl_MapLand* view : capital->landData->landRepresentationList)
        if (ScreenPoint(view)) origin = view;
    ASSERT_NE(origin, nullptr);
    Ctrl_MapLand* target = nullptr;
    for (const auto& link : origin->lConexiones)
        if (ScreenPoint(link.land)) target = link.land;
    ASSERT_NE(target, nullptr);
    TapView(origin);
    ASSERT_EQ(map->landSelect, origin);
    TapView(target);
    ASSERT_TRUE(map->SelectorBusy());
    runner.Step(2);
    TapButton(SelectorButton("Rapido1"));
    EXPECT_EQ(map->pNumTropas->chosen(), 1);
    map->pNumTropas->MovInsta(3);
    EXPECT_EQ(map->pNumTropas->chosen(), 3);
    const int troops = capital->landData->provisionalTroop;
    TapButton(SelectorButton("Ok"));
    ASSERT_EQ(map->lMovTropas.size(), 1u);
    EXPECT_EQ(map->lMovTropas.front()->numTropas, 3);
    EXPECT_EQ(capital->landData->provisionalTroop, troops - 3);
    EXPECT_TRUE(loop->IsThereAnAttack());

    // End turn shows once the pop-up has closed on an order.
    ASSERT_TRUE(runner.RunUntil([&] { return map->btnEndTurn->activeInHierarchy(); }, 120));
    TapButton(map->btnEndTurn);
    EXPECT_NE(loop->turnPhase, TurnPhases::Attacking);
}

TEST_F(MatchViewTest, TapOnOwnArrowEditsItsCount) {
    Ctrl_MapLand* capital = VisibleCandidate();
    ASSERT_NE(capital, nullptr);
    DoubleTapView(capital);
    map->ConfirmCapital();
    ASSERT_TRUE(runner.RunUntil(
        [&] { return loop->turnPhase == TurnPhases::AddTroops && loop->HumanPlayer()->rechargeTroops > 0; }, 600));
    TapBannerAway();
    Ctrl_UnitDrag* all = Ctrl_AddDragUnits::Instance->lUnitsDrag.back();
    ASSERT_TRUE(all->all);
    ScriptedHuman::DropCard(all, capital);
    ASSERT_TRUE(runner.RunUntil([&] { return loop->turnPhase == TurnPhases::Attacking; }, 600));
    TapBannerAway();
    Ctrl_MapLand* target = capital->lConexiones.front().land;
    map->ClickMapLand(capital, false);
    map->ClickMapLand(target, false);
    const int start = capital->landData->provisionalTroop;
    map->SetNumTropas(4);
    runner.StepSeconds(0.6f);
    ASSERT_EQ(map->lMovTropas.size(), 1u);
    Ctrl_MovTropas* arrow = map->lMovTropas.front();
    Settle();
    const auto p = eng::SceneCamera::main()->WorldToScreenPoint(arrow->transform().position());
    ASSERT_TRUE(p);
    runner.Tap(p->x, p->y);
    ASSERT_TRUE(map->SelectorBusy());
    EXPECT_EQ(map->pNumTropas->editandoMovTropas, arrow);
    runner.Step(2);
    EXPECT_EQ(map->pNumTropas->chosen(), 4);
    map->pNumTropas->MovInsta(3);
    TapButton(SelectorButton("Ok"));
    EXPECT_EQ(arrow->numTropas, 3);
    EXPECT_EQ(capital->landData->provisionalTroop, start - 3);
}

}  // namespace

namespace {

// The lowest screen row of an element's rectangle.
float Bottom(eng::GameObject* go) {
    eng::Canvas::ForceUpdateCanvases();
    return go->GetComponent<eng::RectTransform>()->worldRect().yMin();
}

}  // namespace

// While an advertising banner takes the bottom tenth of the screen, the controls anchored to the
// bottom of the match screen stand above it, and come back down when it goes.
TEST_F(MatchViewTest, BottomControlsStandAboveAShowingBanner) {
    eng::GameObject* room = eng::GameObject::Find("AboveBanner");
    ASSERT_NE(room, nullptr);
    auto* banner = room->GetComponent<scenes::BannerRoom>();
    ASSERT_NE(banner, nullptr);
    eng::GameObject* cards = Ctrl_UIGame::Instance->addDragUnits->gameObject();
    eng::GameObject* selector = map->pNumTropas->gameObject();
    const float cardsAt = Bottom(cards), selectorAt = Bottom(selector);
    ASSERT_LT(cardsAt, 72.0f);   // without a banner the panel reaches into the bottom tenth

    float share = 0.1f;
    banner->bannerShare = [&share] { return share; };
    runner.Step(2);
    EXPECT_GE(Bottom(cards), 72.0f - 0.5f);
    EXPECT_GE(Bottom(selector), 72.0f - 0.5f);
    EXPECT_NEAR(Bottom(cards) - cardsAt, 72.0f, 0.5f);

    share = 0.0f;
    runner.Step(2);
    EXPECT_NEAR(Bottom(cards), cardsAt, 0.5f);
    EXPECT_NEAR(Bottom(selector), selectorAt, 0.5f);

    // A banner along the top pushes the top of the screen down instead and leaves the bottom alone.
    eng::Canvas::ForceUpdateCanvases();
    const float topAt = room->GetComponent<eng::RectTransform>()->worldRect().yMax();
    share = 0.1f;
    banner->bannerAtBottom = [] { return false; };
    runner.Step(2);
    eng::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(room->GetComponent<eng::RectTransform>()->worldRect().yMax(), topAt - 72.0f, 0.5f);
    EXPECT_NEAR(Bottom(cards), cardsAt, 0.5f);
}

TEST_F(MatchViewTest, TheMapLensFollowsEveryNewScreenHeightInItsFrame) {
    // The lens sleeps between changes of the screen: each height must still reach it at once.
    const eng::SceneCamera* camera = map->camera;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, matchviews::FollowFingerFieldOfView(runner.engine().screenHeight, matchviews::kPitch));
    for (const int height : {900, 600, 601, 900, 720}) {
        SCOPED_TRACE(height);
        runner.engine().screenHeight = height;
        runner.Step();
        EXPECT_EQ(camera->fieldOfView, matchviews::FollowFingerFieldOfView(height, matchviews::kPitch));
        runner.engine().screenWidth += 10;   // a width alone leaves the lens as it is
        runner.Step(3);
        EXPECT_EQ(camera->fieldOfView, matchviews::FollowFingerFieldOfView(height, matchviews::kPitch));
    }
}
