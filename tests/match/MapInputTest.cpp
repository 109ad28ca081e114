// Order entry on the battle map as the player meets it: the click rules, the troop-count
// strip, the badge drag, the sea tap and the tap timing, on small fixture maps, headless.
#include "MatchFixture.h"

#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Physics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/TextMesh.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_AssetTerritorio.h"
#include "match/map/Ctrl_Borders.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/map/Ctrl_SelectTropas.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/OutlineRenderer.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_UIGame.h"
#include "scenes/MatchViews.h"

#include <gtest/gtest.h>

#include <functional>

#include <optional>

namespace {

// Land 0 (the human's, 10 troops) touches the neutral lands 1, 2 and 3; land 4 (seat 1) lies
// beyond land 3; land 5 (the human's, 1 troop) touches land 0.
std::shared_ptr<MapData> StarMap() {
    return MakeFixtureMap({{0, 10}, {-1, 2}, {-1, 2}, {-1, 2}, {1, 4}, {0, 1}},
                          {{0, 1}, {0, 2}, {0, 3}, {3, 4}, {0, 5}}, 2, {0, 4});
}

class MapInput : public ::testing::Test {
protected:
    MapInput() : f(StarMap()) {
        map = Ctrl_Map::Instance;
        selector = map->pNumTropas;
        for (int i = 0; i < 6; ++i) f.land(i)->provisionalTroop = f.land(i)->currentTroops;
    }
    // Sets the phase as the round loop would leave it once the info banner has gone.
    void Phase(TurnPhases phase) {
        f.loop().turnPhase = phase;
        if (Ctrl_UIGame* hud = Ctrl_UIGame::Instance; hud && hud->infoPlayerScreen) hud->infoPlayerScreen->SetActive(false);
    }
    Ctrl_MapLand* V(int i) { return f.view(i); }
    // Lets the strip lay out and snap (its first step waits 1 ms).
    void Settle() { f.runner().Step(2); }
    void CloseFully() { f.runner().StepSeconds(0.6f); }
    // Where a world point is on screen.
    glm::vec2 Screen(glm::vec3 world) {
        const auto p = eng::SceneCamera::main()->WorldToScreenPoint(world);
        EXPECT_TRUE(p.has_value());
        return p ? glm::vec2(p->x, p->y) : glm::vec2(0.0f);
    }
    // A point of land i away from its badge.
    glm::vec2 LandPoint(int i) {
        return Screen(V(i)->transform().position() + glm::vec3(0.9f, -1.2f, 0.0f) * matchviews::kWorldScale);
    }
    glm::vec2 BadgePoint(int i) { return Screen(V(i)->numDetector->transform().position()); }
    glm::vec2 SeaPoint() { return Screen(glm::vec3(10.0f, 6.5f, 0.0f) * matchviews::kWorldScale); }
    // Press, move in steps over a few frames (through `via` when given), release.
    void DragFromTo(glm::vec2 from, glm::vec2 to, std::optional<glm::vec2> via = std::nullopt) {
        eng::HeadlessRunner& r = f.runner();
        r.PointerDown(from.x, from.y);
        r.Step();
        auto moveTo = [&](glm::vec2 a, glm::vec2 b) {
            for (int i = 1; i <= 6; ++i) {
                const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / 6.0f);
                r.PointerMove(p.x, p.y);
                r.Step();
            }
        };
        if (via) {
            moveTo(from, *via);
            moveTo(*via, to);
        } else {
            moveTo(from, to);
        }
        r.PointerUp(to.x, to.y);
        r.Step();
    }

    MatchFixture f;
    Ctrl_Map* map = nullptr;
    Ctrl_SelectTropas* selector = nullptr;
};

TEST_F(MapInput, SuggestionSharesTroopsAmongOpenNeutralNeighbours) {
    Phase(TurnPhases::Attacking);
    struct Case {
        int neutralOthers;   // other neutral neighbours left open
        int expected;
    };
    // Maximum 9: whole force with no other open neutral neighbour, else an even share.
    for (Case c : {Case{2, 3}, Case{1, 5}, Case{0, 9}}) {
        SCOPED_TRACE(c.neutralOthers);
        if (c.neutralOthers < 2) f.land(2)->SetTeam(1);
        if (c.neutralOthers < 1) f.land(3)->SetTeam(1);
        map->ClickMapLand(V(0), false);
        ASSERT_EQ(map->landSelect, V(0));
        map->ClickMapLand(V(1), false);
        ASSERT_TRUE(map->SelectorBusy());
        Settle();
        EXPECT_EQ(selector->iNumeroMax(), 9);
        EXPECT_EQ(selector->chosen(), c.expected);
        selector->ClickCancel();
        CloseFully();
        EXPECT_FALSE(map->SelectorBusy());
    }
}

TEST_F(MapInput, LongNumbersShrinkInsideTheirBadgeAndGrowBackWhenShort) {
    Ctrl_CNumDetector* badge = V(0)->numDetector;
    ASSERT_NE(badge, nullptr);
    ASSERT_FALSE(badge->lTxts.empty());
    eng::TextMesh* number = badge->lTxts.front();
    f.runner().Step();
    const float normal = number->characterSize;
    const glm::vec2 disc = badge->srFondo->size;
    badge->SetNum(1234);
    f.runner().Step();
    EXPECT_LT(number->characterSize, normal * 0.7f);
    EXPECT_GT(badge->srFondo->size.x, disc.x);
    // Hidden and shown again, the badge still follows its number.
    badge->gameObject()->SetActive(false);
    f.runner().Step();
    badge->gameObject()->SetActive(true);
    badge->SetNum(7);
    f.runner().Step();
    EXPECT_FLOAT_EQ(number->characterSize, normal);
    EXPECT_EQ(badge->srFondo->size, disc);
}

// A badge's number is fitted a frame after any change, however it came: compared with another
// badge given the same text beforehand (the numbers are only looked at when a text changed or a
// badge came back, so each case changes them in a way that could be missed).
TEST_F(MapInput, BadgeNumbersFitLikeAnotherBadgeShowingTheSameText) {
    Ctrl_CNumDetector* badge = V(0)->numDetector;
    Ctrl_CNumDetector* other = V(1)->numDetector;
    ASSERT_TRUE(badge && other && !badge->lTxts.empty() && !other->lTxts.empty());
    eng::TextMesh* number = badge->lTxts.front();
    eng::TextMesh* reference = other->lTxts.front();
    auto hide = [&] { badge->gameObject()->SetActive(false); };
    auto show = [&] { badge->gameObject()->SetActive(true); };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* shown;
    };
    const Case cases[] = {
        {"text written on the mesh", [&] { number->SetText("1234"); }, "1234"},
        {"back to two digits", [&] { number->SetText("12"); }, "12"},
        {"set while hidden, shown a frame later",
         [&] {
             hide();
             badge->SetNum(56789);
             f.runner().Step();
             show();
         },
         "56789"},
        {"shown in the frame its number came",
         [&] {
             hide();
             f.runner().Step();
             badge->SetNum(345);
             show();
         },
         "345"},
        {"hidden and shown with no change",
         [&] {
             number->SetText("7");
             f.runner().Step();
             hide();
             f.runner().Step();
             show();
         },
         "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reference->SetText(c.shown);
        f.runner().Step();
        c.change();
        f.runner().Step();
        ASSERT_EQ(number->text, c.shown);
        EXPECT_FLOAT_EQ(number->characterSize, reference->characterSize);
        EXPECT_EQ(badge->srFondo->size, other->srFondo->size);
    }
}

// The same number shown again leaves a badge that already shows it alone (no pop), but puts
// back whatever was changed on it since: each text, colour and switch it writes.
TEST_F(MapInput, SameNumberAgainRestoresTheBadgeLookWithoutAPop) {
    Ctrl_CNumDetector* badge = V(0)->numDetector;
    ASSERT_NE(badge, nullptr);
    ASSERT_FALSE(badge->lTxts.empty());
    ASSERT_NE(badge->goNeutral, nullptr);
    ASSERT_NE(badge->srFondo, nullptr);
    f.land(0)->SetTeam(0);
    badge->SetNum(12);
    eng::TextMesh* number = badge->lTxts.front();
    const eng::Color textColour = number->color, background = badge->srFondo->color;
    const int pops = badge->pops();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"text", [&] { number->SetText("99"); }},
        {"text changed and back", [&] {
             number->SetText("99");
             number->SetText("12");
         }},
        {"text colour", [&] { number->color = eng::Color(0.1f, 0.2f, 0.3f, 1.0f); }},
        {"background", [&] { badge->srFondo->color = eng::Color(0.3f, 0.2f, 0.1f, 1.0f); }},
        {"body hidden", [&] { badge->goNeutral->SetActive(false); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        badge->SetNum(12);
        EXPECT_EQ(number->text, "12");
        EXPECT_EQ(number->color, textColour);
        EXPECT_EQ(badge->srFondo->color, background);
        EXPECT_TRUE(badge->goNeutral->activeSelf());
        EXPECT_EQ(badge->pops(), pops);
    }
    // Another text put in the badge's list in place of the number gets the number too.
    eng::TextMesh* other = V(1)->numDetector->lTxts.front();
    ASSERT_NE(other->text, "12");
    badge->lTxts.front() = other;
    badge->SetNum(12);
    EXPECT_EQ(other->text, "12");
    EXPECT_EQ(other->color, textColour);
    EXPECT_EQ(badge->pops(), pops);
    badge->lTxts.front() = number;
    badge->SetNum(12);
    EXPECT_EQ(badge->pops(), pops);
    badge->SetNum(13);
    EXPECT_EQ(badge->pops(), pops + 1);
}

TEST_F(MapInput, ReleaseCloserThanTwentyPixelsIsATap) {
    Phase(TurnPhases::Attacking);
    for (auto [offset, taps] : {std::pair{19.9f, true}, std::pair{20.0f, false}}) {
        SCOPED_TRACE(offset);
        map->DeseleccionarLands();
        f.runner().StepSeconds(0.4f);   // no double tap from the previous case
        const glm::vec2 p = LandPoint(0);
        f.runner().PointerDown(p.x, p.y);
        f.runner().Step();
        f.runner().PointerUp(p.x + offset, p.y);
        f.runner().Step();
        EXPECT_EQ(map->landSelect == V(0), taps);
    }
}

TEST_F(MapInput, CapitalChoiceTakesADoubleTapOnItsSecondPress) {
    Phase(TurnPhases::SetupGame);
    const glm::vec2 p = LandPoint(0);
    f.runner().Tap(p.x, p.y);
    EXPECT_EQ(map->landSelect, nullptr);   // a single tap does nothing
    f.runner().StepSeconds(0.4f);
    f.runner().Tap(p.x, p.y);
    EXPECT_EQ(map->landSelect, nullptr);   // the first press of a new pair
    f.runner().PointerDown(p.x, p.y);      // second press within 300 ms: clicks at once
    f.runner().Step();
    EXPECT_EQ(map->landSelect, V(0));
    f.runner().PointerUp(p.x, p.y);
    f.runner().Step();
    EXPECT_TRUE(V(0)->LocalPlayerOwned());
    // While the strip or a card is dragged, a double tap does not click.
    f.runner().StepSeconds(0.4f);
    map->draggingUnit = true;
    const glm::vec2 q = LandPoint(4);
    f.runner().Tap(q.x, q.y);
    f.runner().Tap(q.x, q.y);
    EXPECT_EQ(map->landSelect, V(0));
}

TEST_F(MapInput, BadgeDragOpensTheSelectorOnlyOnAValidTarget) {
    Phase(TurnPhases::Attacking);
    struct Case {
        const char* name;
        int target;       // -1: the sea
        bool opens;
    };
    for (Case c : {Case{"neighbour", 1, true}, Case{"non-neighbour", 4, false}, Case{"sea", -1, false},
                   Case{"origin", 0, false}}) {
        SCOPED_TRACE(c.name);
        f.runner().StepSeconds(0.4f);   // no double tap from the previous case
        const glm::vec2 to = c.target < 0 ? SeaPoint() : c.target == 0 ? BadgePoint(0) + glm::vec2(3, 0) : LandPoint(c.target);
        // The origin case goes out over a neighbour and comes back.
        std::optional<glm::vec2> via;
        if (c.target == 0) via = LandPoint(1);
        DragFromTo(BadgePoint(0), to, via);
        EXPECT_FALSE(map->draggingFromNumber);
        EXPECT_FALSE(V(0)->numDetector->dragging);
        EXPECT_EQ(map->SelectorBusy(), c.opens);
        if (c.opens) {
            EXPECT_EQ(map->landSelect, V(0));
            EXPECT_EQ(map->mlObj, V(c.target));
            selector->ClickCancel();
            CloseFully();
        }
        EXPECT_EQ(map->landSelect, nullptr);
    }
}

TEST_F(MapInput, BadgeDragOfAnotherSeatsLandSelectsNothing) {
    Phase(TurnPhases::Attacking);
    DragFromTo(BadgePoint(4), LandPoint(3));
    EXPECT_FALSE(V(4)->seleccionado());
    EXPECT_FALSE(map->SelectorBusy());
}

TEST_F(MapInput, RecruitsByBadgeDragAreCappedAndPassThePhaseOnce) {
    Phase(TurnPhases::AddTroops);
    Player* human = f.loop().HumanPlayer();
    human->rechargeTroops = 3;
    DragFromTo(BadgePoint(0), LandPoint(1));
    ASSERT_TRUE(map->SelectorBusy());
    Settle();
    EXPECT_EQ(selector->iNumeroMax(), 3);
    selector->MovInsta(3);
    selector->ClickOk();
    EXPECT_EQ(human->rechargeTroops, 0);
    EXPECT_EQ(f.land(0)->provisionalTroop, 13);
    EXPECT_EQ(f.loop().turnPhase, TurnPhases::Attacking);
    // A second OK while the pop-up closes repeats nothing.
    selector->ClickOk();
    EXPECT_EQ(f.land(0)->provisionalTroop, 13);
    EXPECT_EQ(f.loop().turnPhase, TurnPhases::Attacking);
    CloseFully();
    EXPECT_FALSE(map->SelectorBusy());
}

TEST_F(MapInput, SeaTapClearsTheSelectionBelowThreePixels) {
    Phase(TurnPhases::Attacking);
    for (auto [moved, clears] : {std::pair{2.9f, true}, std::pair{3.0f, false}}) {
        SCOPED_TRACE(moved);
        map->ClickMapLand(V(0), false);
        ASSERT_EQ(map->landSelect, V(0));
        const glm::vec2 p = SeaPoint();
        f.runner().PointerDown(p.x, p.y);
        f.runner().Step();
        f.runner().PointerUp(p.x, p.y + moved);
        f.runner().Step();
        EXPECT_EQ(map->landSelect == nullptr, clears);
        EXPECT_EQ(V(0)->seleccionado(), !clears);
        map->DeseleccionarLands();
        f.runner().StepSeconds(0.8f);   // the camera's focus move
    }
}

TEST_F(MapInput, TapsWaitWhileThePopUpCloses) {
    Phase(TurnPhases::Attacking);
    map->ClickMapLand(V(0), false);
    map->ClickMapLand(V(1), false);
    Settle();
    selector->ClickOk();
    ASSERT_EQ(map->lMovTropas.size(), 1u);
    EXPECT_TRUE(selector->closing());
    map->ClickMapLand(V(0), false);   // ignored: the pop-up is still closing
    EXPECT_EQ(map->landSelect, nullptr);
    map->DeseleccionarLands();
    selector->ClickCancel();          // a second press does nothing
    EXPECT_EQ(map->lMovTropas.size(), 1u);
    EXPECT_FALSE(map->btnEndTurn->activeSelf());
    CloseFully();
    EXPECT_FALSE(map->SelectorBusy());
    EXPECT_TRUE(map->btnEndTurn->activeSelf());   // an order is recorded
    map->ClickMapLand(V(0), false);
    EXPECT_EQ(map->landSelect, V(0));
}

class Strip : public MapInput {
protected:
    // Opens the pop-up for an order 0 -> 1 (maximum 9) and lets it snap.
    void Open() {
        Phase(TurnPhases::Attacking);
        map->ClickMapLand(V(0), false);
        map->ClickMapLand(V(1), false);
        ASSERT_TRUE(map->SelectorBusy());
        Settle();
    }
    glm::vec2 StripCentre() {
        eng::Canvas::ForceUpdateCanvases();
        return selector->scroll->GetComponent<eng::RectTransform>()->worldRect().center();
    }
    float CellOffCentre(int index) {
        return selector->ObtDistanciaCentro(selector->lNums[static_cast<std::size_t>(index)]->gameObject());
    }
    // Swipes the strip by dx pixels over `frames` frames and lets go.
    void Swipe(float dx, int frames) {
        eng::HeadlessRunner& r = f.runner();
        const glm::vec2 c = StripCentre();
        r.PointerDown(c.x, c.y);
        r.Step();
        for (int i = 1; i <= frames; ++i) {
            r.PointerMove(c.x + dx * static_cast<float>(i) / static_cast<float>(frames), c.y);
            r.Step();
        }
        r.PointerUp(c.x + dx, c.y);
        r.Step();
    }
    // The re-snap waits 0.25 s, then the glide runs on 10 ms steps.
    void LetItSettle() { f.runner().RunUntil([this] { return selector->glidesRunning() == 0; }, 5); f.runner().StepSeconds(1.0f); }
};

TEST_F(Strip, SettlesOnTheCellNearestTheMarkerAfterASlowDrag) {
    Open();
    const int start = selector->chosen();
    ASSERT_EQ(start, 3);
    // Two and a third cells to the left, slowly: little inertia.
    Swipe(-58.0f * 2.33f, 40);
    EXPECT_FALSE(map->draggingUnit);
    LetItSettle();
    EXPECT_EQ(selector->glidesRunning(), 0);
    EXPECT_GT(selector->chosen(), start);
    EXPECT_LT(CellOffCentre(selector->chosen() - 1), 0.5f);
    EXPECT_EQ(selector->CalcularJuegoCentro(), selector->chosen() - 1);
}

TEST_F(Strip, FlingPastEitherEndComesBackToTheEndNumber) {
    Open();
    for (auto [dx, expected] : {std::pair{900.0f, 1}, std::pair{-1800.0f, 9}}) {
        SCOPED_TRACE(expected);
        Swipe(dx, 4);
        LetItSettle();
        EXPECT_EQ(selector->chosen(), expected);
        EXPECT_LT(CellOffCentre(expected - 1), 0.5f);
    }
}

TEST_F(Strip, OkDuringADragConfirmsTheNumberSettledBefore) {
    Open();
    const int start = selector->chosen();
    eng::HeadlessRunner& r = f.runner();
    const glm::vec2 c = StripCentre();
    r.PointerDown(c.x, c.y);
    r.Step();
    for (int i = 1; i <= 8; ++i) {
        r.PointerMove(c.x - 25.0f * static_cast<float>(i), c.y);
        r.Step();
    }
    EXPECT_TRUE(selector->dragging);
    EXPECT_TRUE(map->draggingUnit);
    selector->ClickOk();
    r.PointerUp(c.x - 200.0f, c.y);
    r.Step();
    ASSERT_EQ(map->lMovTropas.size(), 1u);
    EXPECT_EQ(map->lMovTropas.front()->numTropas, start);
}

TEST_F(Strip, QuickNumbersJumpAndOutOfRangeOnesDoNothing) {
    Open();
    for (auto [quick, expected] : {std::pair{1, 1}, std::pair{5, 5}, std::pair{10, 5}}) {
        SCOPED_TRACE(quick);
        for (Ctrl_BotNumRapido* b : selector->lNumsRapidos)
            if (b->iNum == quick) b->ClickNum();
        EXPECT_EQ(selector->chosen(), expected);
        EXPECT_LT(CellOffCentre(expected - 1), 0.5f);
    }
}

TEST_F(Strip, EveryStripPositionShowsTheCellsInViewAndFindsTheNearestNumber) {
    Open();
    auto* strip = selector->hNums->GetComponent<eng::RectTransform>();
    auto* view = selector->scroll->GetComponent<eng::RectTransform>();
    const glm::vec2 start = strip->anchoredPosition();
    // Small steps, whole and half cells (two numbers equally near), long jumps both ways, and a
    // change of the strip's layout between looks.
    const float offsets[] = {0, 3, 7.5f, 29, 29.5f, 58, 58 * 5, -29, -58 * 3.5f, 58 * 5, 58 * 5 + 1, 1, -58 * 8, -58 * 8 - 29,
                             58 * 2, 58 * 2 + 29, -400, 400, 0};
    auto expectShownAndCentre = [&](int centre) {
        EXPECT_EQ(centre, selector->CalcularJuegoCentro());
        const eng::Rect shown = view->worldRect();
        for (eng::Transform* child : selector->hNums->transform().children()) {
            const float x = child->gameObject()->GetComponent<eng::RectTransform>()->worldRect().center().x;
            const bool inside = x >= shown.x && x <= shown.xMax();
            EXPECT_EQ(child->gameObject()->GetComponent<eng::Text>()->color.a, inside ? 1.0f : 0.0f) << x;
        }
    };
    expectShownAndCentre(selector->iSelected);   // the opening's snap
    eng::GameObject* hidden = selector->lNums[4]->gameObject();
    int look = 0;
    for (float dx : offsets) {
        SCOPED_TRACE(dx);
        ++look;
        if (look == 5) hidden->SetActive(false);   // a cell out of the row, then back in it
        if (look == 7) {
            hidden->SetActive(true);
            // The first number put on the spot of the sixth until the row places it again.
            selector->lNums[0]->SetAnchoredPosition(selector->lNums[5]->anchoredPosition());
        }
        if (look == 8) eng::Canvas::ForceUpdateCanvases();
        if (look == 10) {
            selector->hNums->spacing = 6.0f;
            eng::Canvas::ForceUpdateCanvases();
        }
        strip->SetAnchoredPosition(start + glm::vec2(dx, 0));
        selector->Scrolled();
        expectShownAndCentre(selector->iSelectedPrevio);
    }
}

TEST_F(Strip, EveryOpeningBuildsItsOwnStripWhateverTheLastOneHeld) {
    Open();
    auto* view = selector->scroll->GetComponent<eng::RectTransform>();
    auto expectStrip = [&](int maximum) {
        const auto& children = selector->hNums->transform().children();
        ASSERT_EQ(children.size(), static_cast<std::size_t>(maximum + 2 * Ctrl_SelectTropas::kBlankCells));
        ASSERT_EQ(selector->iNumeroMax(), maximum);
        const eng::Rect shown = view->worldRect();
        for (std::size_t i = 0; i < children.size(); ++i) {
            eng::GameObject* cell = children[i]->gameObject();
            const int number = static_cast<int>(i) - Ctrl_SelectTropas::kBlankCells + 1;
            const bool numbered = number >= 1 && number <= maximum;
            EXPECT_EQ(cell->GetComponent<eng::Text>()->text, numbered ? std::to_string(number) : "") << i;
            if (numbered) {
                EXPECT_EQ(selector->lNums[static_cast<std::size_t>(number - 1)]->gameObject(), cell);
            }
            const float x = cell->GetComponent<eng::RectTransform>()->worldRect().center().x;
            EXPECT_EQ(cell->GetComponent<eng::Text>()->color.a, x >= shown.x && x <= shown.xMax() ? 1.0f : 0.0f) << i;
        }
        EXPECT_EQ(selector->iSelected, selector->CalcularJuegoCentro());
        EXPECT_LT(CellOffCentre(selector->iSelected), 0.5f);
    };
    // Longer and shorter strips in turn (two other neutral neighbours: a third of the maximum
    // is suggested), each also jumped about on.
    for (int maximum : {9, 3, 23, 1, 14, 9}) {
        SCOPED_TRACE(maximum);
        selector->IniciarConNum(maximum);
        Settle();
        EXPECT_EQ(selector->chosen(), (maximum - 1) / 3 + 1);
        expectStrip(maximum);
        for (int n : {maximum, 1, (maximum + 1) / 2}) {
            selector->MovInsta(n);
            EXPECT_EQ(selector->chosen(), n);
            expectStrip(maximum);
        }
    }
}

TEST_F(Strip, GlideEndsWhenTheScrollViewHoldsTheStripBack) {
    Open();
    // A clamped view wider than the strip: the end numbers cannot reach the marker.
    selector->scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    auto* strip = selector->scroll->GetComponent<eng::RectTransform>();
    strip->SetSizeDelta({58.0f * 30.0f, strip->sizeDelta().y});
    eng::Canvas::ForceUpdateCanvases();
    f.runner().Step();
    selector->SnapTo(selector->lNums.front(), false);
    f.runner().StepSeconds(1.0f);
    EXPECT_EQ(selector->glidesRunning(), 0);
}

TEST_F(MapInput, EditAndCancelKeepTheTroopBookkeeping) {
    Phase(TurnPhases::Attacking);
    map->ClickMapLand(V(0), false);
    map->ClickMapLand(V(1), false);
    Settle();
    selector->MovInsta(9);   // the full maximum leaves 1 behind
    selector->ClickOk();
    EXPECT_EQ(f.land(0)->provisionalTroop, 1);
    CloseFully();
    Ctrl_MovTropas* arrow = map->lMovTropas.front();
    map->EditarMovFlecha(arrow);
    Settle();
    EXPECT_EQ(selector->iNumeroMax(), 9);
    EXPECT_EQ(selector->chosen(), 9);
    selector->MovInsta(4);
    selector->ClickOk();
    EXPECT_EQ(f.land(0)->provisionalTroop, 6);
    EXPECT_EQ(arrow->numTropas, 4);
    CloseFully();
    map->EditarMovFlecha(arrow);
    Settle();
    selector->ClickCancel();   // deletes the order and gives its troops back
    EXPECT_EQ(f.land(0)->provisionalTroop, 10);
    EXPECT_TRUE(map->lMovTropas.empty());
    EXPECT_FALSE(f.loop().IsThereAnAttack());
    selector->ClickCancel();   // again, during the close: nothing more
    EXPECT_EQ(f.land(0)->provisionalTroop, 10);
    CloseFully();
    EXPECT_FALSE(map->btnEndTurn->activeSelf());
}

TEST(MapOrders, SecondOrderBetweenTheSameLandsThroughACopyReplacesTheFirst) {
    auto fixture = MakeFixtureMap({{0, 10}, {-1, 2}}, {{0, 1}}, 2, {0});
    const int copy = AddCopyView(*fixture, 1, 0);   // land 1 drawn a second time beside land 0
    MatchFixture f(fixture);
    f.loop().turnPhase = TurnPhases::Attacking;
    if (Ctrl_UIGame* hud = Ctrl_UIGame::Instance; hud && hud->infoPlayerScreen) hud->infoPlayerScreen->SetActive(false);
    f.land(0)->provisionalTroop = 10;
    Ctrl_Map* map = Ctrl_Map::Instance;
    Ctrl_MapLand* copyView = map->lLands[static_cast<std::size_t>(copy)];
    auto order = [&](Ctrl_MapLand* to, int n) {
        map->ClickMapLand(f.view(0), false);
        map->ClickMapLand(to, false);
        f.runner().Step(2);
        map->pNumTropas->MovInsta(n);
        map->pNumTropas->ClickOk();
        f.runner().StepSeconds(0.6f);
    };
    order(f.view(1), 4);
    order(copyView, 3);
    ASSERT_EQ(map->lMovTropas.size(), 1u);
    EXPECT_EQ(map->lMovTropas.front()->landDestino, copyView);
    EXPECT_EQ(f.land(0)->provisionalTroop, 7);
    // Deleting the arrow leaves no order behind it.
    map->EditarMovFlecha(map->lMovTropas.front());
    f.runner().Step(2);
    map->pNumTropas->ClickCancel();
    EXPECT_EQ(f.land(0)->provisionalTroop, 10);
    EXPECT_FALSE(f.loop().IsThereAnAttack());
}

}  // namespace

namespace {

std::vector<Ctrl_Borders*> BordersBetween(LandOstrane* a, LandOstrane* b) {
    std::vector<Ctrl_Borders*> out;
    for (const auto& go : eng::Engine::Get().world().objects())
        if (auto* border = go->IsAlive() ? go->GetComponent<Ctrl_Borders>() : nullptr)
            if (border->landData.size() == 2 &&
                ((border->landData[0] == a && border->landData[1] == b) || (border->landData[0] == b && border->landData[1] == a)))
                out.push_back(border);
    return out;
}

TEST(MapBorders, LineShowsInTheIconColourWhileBothLandsHaveOneOwner) {
    MatchFixture f(MakeFixtureMap({{-1, 2}, {-1, 2}, {-1, 2}}, {{0, 1}, {1, 2}}, 2, {0, 2}));
    f.seat(0)->colorBgIcono = eng::Color(0.1f, 0.2f, 0.9f, 1.0f);
    f.seat(1)->colorBgIcono = eng::Color(0.9f, 0.2f, 0.1f, 1.0f);
    const std::vector<Ctrl_Borders*> lines = BordersBetween(f.land(0), f.land(1));
    ASSERT_EQ(lines.size(), 1u);
    const Ctrl_Borders* line = lines.front();
    struct Step {
        int owner0, owner1;
        bool shown;
        int seat;   // whose colour, when shown
    };
    for (Step s : {Step{-1, -1, false, 0}, Step{0, -1, false, 0}, Step{0, 0, true, 0}, Step{1, 0, false, 0},
                   Step{1, 1, true, 1}, Step{-1, 1, false, 0}}) {
        SCOPED_TRACE(std::to_string(s.owner0) + "/" + std::to_string(s.owner1));
        f.land(0)->SetTeam(s.owner0);
        f.land(1)->SetTeam(s.owner1);
        EXPECT_EQ(line->frontera->enabled(), s.shown);
        if (s.shown) {
            const glm::vec4 c = line->frontera->segments.front().color;
            const eng::Color want = f.seat(s.seat)->colorBgIcono;
            EXPECT_FLOAT_EQ(c.r, want.r);
            EXPECT_FLOAT_EQ(c.b, want.b);
        }
    }
    // The same owner set again (as the count animation does every frame) changes nothing.
    const int refreshes = line->refreshes();
    for (int frame = 0; frame < 10; ++frame) f.land(1)->SetTeam(1);
    EXPECT_EQ(line->refreshes(), refreshes);
    // A line between lands 1 and 2 does not hear land 0.
    EXPECT_EQ(BordersBetween(f.land(0), f.land(2)).size(), 0u);
}

// Lines are reached through the lands they separate: a line given other lands after it was
// enabled follows the new ones, a disabled line hears nothing and catches up once enabled.
TEST(MapBorders, LineFollowsTheLandsItHoldsNowAndOnlyWhileEnabled) {
    MatchFixture f(MakeFixtureMap({{-1, 2}, {-1, 2}, {-1, 2}}, {{0, 1}, {1, 2}}, 2, {0, 2}));
    const std::vector<Ctrl_Borders*> lines = BordersBetween(f.land(0), f.land(1));
    ASSERT_EQ(lines.size(), 1u);
    Ctrl_Borders* line = lines.front();
    line->landData = {f.land(1), f.land(2)};
    f.land(0)->SetTeam(0);
    f.land(1)->SetTeam(0);
    EXPECT_FALSE(line->frontera->enabled());   // lands 1 and 2 do not share an owner
    f.land(2)->SetTeam(0);
    EXPECT_TRUE(line->frontera->enabled());
    line->SetEnabled(false);
    f.land(2)->SetTeam(1);
    EXPECT_TRUE(line->frontera->enabled());    // not listening
    line->SetEnabled(true);
    f.land(1)->SetTeam(1);
    EXPECT_TRUE(line->frontera->enabled());
    f.land(1)->SetTeam(0);
    EXPECT_FALSE(line->frontera->enabled());
    // The other line (1-2) still hears its own lands.
    const std::vector<Ctrl_Borders*> others = BordersBetween(f.land(1), f.land(2));
    ASSERT_EQ(others.size(), 2u);
    f.land(2)->SetTeam(0);
    for (const Ctrl_Borders* other : others) EXPECT_TRUE(other->frontera->enabled());
}

TEST(MapDecorations, OwnerSlotFollowsTheLand) {
    auto fixture = MakeFixtureMap({{-1, 2}, {-1, 2}}, {{0, 1}}, 2, {0, 1});
    fixture->lands[0].decorations = {{{1.0f, 1.0f}, 0}, {{3.0f, 3.0f}, 1}};
    MatchFixture f(fixture);
    Ctrl_Map* map = Ctrl_Map::Instance;
    ASSERT_EQ(map->lAssets.size(), 2u);
    for (Ctrl_AssetTerritorio* deco : map->lAssets) {
        EXPECT_EQ(deco->materialOwner(), -1);
        EXPECT_EQ(deco->meshRenderer->materials.materials.size(), 1u);
    }
    const auto slotColour = [](Ctrl_AssetTerritorio* deco) { return deco->meshRenderer->materials.materials.back().color; };
    f.land(0)->SetTeam(1);
    for (Ctrl_AssetTerritorio* deco : map->lAssets) {
        ASSERT_EQ(deco->meshRenderer->materials.materials.size(), 2u);
        EXPECT_EQ(slotColour(deco).r, map->lMaterialPlayerAssets[1].color.r);
    }
    f.land(0)->SetTeam(0);   // another owner: the slot changes colour, no slot is added
    for (Ctrl_AssetTerritorio* deco : map->lAssets) {
        ASSERT_EQ(deco->meshRenderer->materials.materials.size(), 2u);
        EXPECT_EQ(slotColour(deco).r, map->lMaterialPlayerAssets[0].color.r);
    }
    f.land(0)->SetTeam(-1);
    for (Ctrl_AssetTerritorio* deco : map->lAssets) EXPECT_EQ(deco->meshRenderer->materials.materials.size(), 1u);
}

TEST(MapDecorations, LandOwnedAtStartShowsTheSlotFromTheFirstFrame) {
    auto fixture = MakeFixtureMap({{1, 3}, {-1, 2}}, {{0, 1}}, 2, {0, 1});
    fixture->lands[0].decorations = {{{1.0f, 1.0f}, 1}};
    MatchFixture f(fixture);
    ASSERT_EQ(Ctrl_Map::Instance->lAssets.size(), 1u);
    Ctrl_AssetTerritorio* deco = Ctrl_Map::Instance->lAssets.front();
    EXPECT_EQ(deco->materialOwner(), 1);
    EXPECT_EQ(deco->meshRenderer->materials.materials.size(), 2u);
}

}  // namespace

namespace {

TEST_F(MapInput, WheelZoomsTheMapButNotThroughAPopUp) {
    Phase(TurnPhases::Attacking);
    map->lockDrag = false;
    map->mapLandMoving = nullptr;
    auto wheelAt = [&](glm::vec2 p) {
        eng::InputEvent move;
        move.type = eng::InputEvent::Type::PointerMove;
        move.position = p;
        eng::Engine::Get().PostInput(move);
        eng::InputEvent wheel;
        wheel.type = eng::InputEvent::Type::Wheel;
        wheel.position = p;
        wheel.wheel = 2.0f;
        eng::Engine::Get().PostInput(wheel);
        f.runner().Step(4);
    };
    map->ClickMapLand(V(0), false);
    map->ClickMapLand(V(1), false);
    Settle();
    f.runner().StepSeconds(1.0f);   // the camera's focus move ends
    eng::Canvas::ForceUpdateCanvases();
    const glm::vec2 popUp = selector->GetComponent<eng::RectTransform>()->worldRect().center();
    const float before = map->camera->transform().position().z;
    wheelAt(popUp);
    EXPECT_FLOAT_EQ(map->camera->transform().position().z, before);
    wheelAt(SeaPoint());
    EXPECT_NE(map->camera->transform().position().z, before);
}

TEST_F(MapInput, FingersPanAndPinchTheMapAfterEveryQuietSpell) {
    // Each drag or pinch moves the camera by the finger's step of that frame (no jump from where an
    // earlier gesture ended), also after frames without a finger.
    Phase(TurnPhases::Attacking);
    map->lockDrag = false;
    map->mapLandMoving = nullptr;
    eng::HeadlessRunner& r = f.runner();
    eng::Transform& camera = map->camera->transform();
    auto expectPan = [&](glm::vec3 before, float dx, float dy) {
        const float depth = before.z * -0.3f;
        const glm::vec3 now = camera.position();
        EXPECT_FLOAT_EQ(now.x, std::clamp(before.x + dx * -0.0025f * depth, map->minX, map->maxX));
        EXPECT_FLOAT_EQ(now.y, std::clamp(before.y + dy * -0.0025f * depth, map->minY, map->maxY));
        EXPECT_FLOAT_EQ(now.z, before.z);
    };
    const glm::vec2 sea = SeaPoint();
    for (int spell = 0; spell < 4; ++spell) {
        SCOPED_TRACE(spell);
        r.Step(5);   // no finger
        const glm::vec2 at = sea + glm::vec2(9.0f * static_cast<float>(spell), 3.0f * static_cast<float>(spell));
        glm::vec3 before = camera.position();
        if (spell < 2) {
            // One finger: its first frame does not move the map, the next pans.
            r.PointerDown(at.x, at.y);
            r.Step();
            expectPan(before, 0.0f, 0.0f);
            before = camera.position();
            r.PointerMove(at.x + 6.0f, at.y - 4.0f);
            r.Step();
            expectPan(before, 6.0f, -4.0f);
            r.PointerUp(at.x + 6.0f, at.y - 4.0f);
        } else {
            // Two fingers: the pinch's first frame measures, the next spreads.
            r.PointerDown(at.x, at.y);
            r.PointerDown(at.x, at.y + 40.0f + 10.0f * static_cast<float>(spell), 1);
            r.Step();
            EXPECT_FLOAT_EQ(camera.position().z, before.z);
            before = camera.position();
            r.PointerMove(at.x, at.y + 50.0f + 10.0f * static_cast<float>(spell), 1);
            r.Step();
            EXPECT_FLOAT_EQ(camera.position().z, std::clamp(before.z + 10.0f * 0.02f, map->minZ, map->maxZ));
            r.PointerUp(at.x, at.y + 50.0f, 1);
            r.PointerUp(at.x, at.y);
        }
        r.Step();
        before = camera.position();
        r.Step();
        expectPan(before, 0.0f, 0.0f);
    }
}

TEST(MapCamera, BattleZoomsKeepTheLookPointAndSurviveARightAnglePitch) {
    MatchFixture f(MakeFixtureMap({{0, 3}, {-1, 2}}, {{0, 1}}, 2, {0, 1}));
    Ctrl_Map* map = Ctrl_Map::Instance;
    eng::Transform& cam = map->camera->transform();
    map->minX = -100.0f, map->maxX = 100.0f, map->minY = -100.0f, map->maxY = 100.0f;
    for (float pitch : {-28.0f, 90.0f, -90.0f}) {
        SCOPED_TRACE(pitch);
        cam.SetEulerAngles({pitch, 0.0f, 0.0f});
        cam.SetPosition({2.0f, -4.0f, -12.0f});
        auto lookPoint = [&cam] {
            const glm::vec3 forward = cam.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            return cam.position() + forward * (-cam.position().z / forward.z);
        };
        const glm::vec3 look = lookPoint();
        map->ZoomBatalla();
        f.runner().StepSeconds(1.1f);
        const glm::vec3 p = cam.position();
        EXPECT_FLOAT_EQ(p.z, map->minZ);
        EXPECT_TRUE(std::isfinite(p.y));
        if (pitch == -28.0f) {
            // The camera still looks at the same point of the map.
            EXPECT_NEAR(glm::length(lookPoint() - look), 0.0f, 0.01f);
        } else {
            EXPECT_FLOAT_EQ(p.y, -4.0f);
        }
        map->ZoomTerminarBatalla();
        f.runner().StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(cam.position().z, Ctrl_Map::kPlayDepth);
    }
}

TEST(MapArrows, CurveEndsStopShortOfTheBadgesAndOpposedArrowsSitApart) {
    MatchFixture f(MakeFixtureMap({{0, 9}, {1, 9}}, {{0, 1}}, 2, {0, 1}));
    Ctrl_Map* map = Ctrl_Map::Instance;
    f.loop().turnPhase = TurnPhases::Attacking;
    map->CrearMoveTropas(f.view(0), f.view(1), 5);
    map->CrearMoveTropas(f.view(1), f.view(0), 4);
    ASSERT_EQ(map->lMovTropas.size(), 2u);
    Ctrl_MovTropas* ab = map->lMovTropas[0];
    Ctrl_MovTropas* ba = map->lMovTropas[1];
    ASSERT_NE(ab->lr_flecha, nullptr);
    const glm::vec3 a = f.view(0)->numDetector->transform().position();
    const glm::vec3 b = f.view(1)->numDetector->transform().position();
    const std::vector<glm::vec3> shaft = ab->lr_flecha->positions;
    ASSERT_EQ(static_cast<int>(shaft.size()), ab->quality);
    EXPECT_NEAR(glm::length(shaft.front() - a), ab->circleRadius, 1e-4f);
    EXPECT_NEAR(glm::length(shaft.back() - b), ab->circleRadius, 1e-4f);
    // The middle bows toward the viewer by the curve's height; the label sits there.
    const glm::vec3 mid = Ctrl_MovTropas::ArrowParabola(shaft.front(), shaft.back(), ab->worldHeight, 0.5f, false);
    EXPECT_NEAR(mid.z, -ab->worldHeight, 1e-4f);
    EXPECT_NEAR(glm::length(ab->transform().position() - mid), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(ab->flechaParent->position() - shaft.back()), 0.0f, 1e-4f);
    // Same-spot badges: the curve rises straight toward the viewer and back.
    const glm::vec3 up = Ctrl_MovTropas::ArrowParabola(a, a, 1.0f, 0.5f, false);
    EXPECT_FLOAT_EQ(up.x, a.x);
    EXPECT_FLOAT_EQ(up.z, a.z - 1.0f);
    // An edit changes the count only.
    ab->ActualizarNum(3);
    EXPECT_EQ(ab->lr_flecha->positions, shaft);
    ab->Desplazar(false);
    EXPECT_EQ(ab->lr_flecha->positions, shaft);
    ab->Desplazar(true);
    ba->Desplazar(true);
    const glm::vec3 m1 = ab->lr_flecha->positions[ab->lr_flecha->positions.size() / 2];
    const glm::vec3 m2 = ba->lr_flecha->positions[ba->lr_flecha->positions.size() / 2];
    EXPECT_NEAR(std::abs(m1.y - m2.y), 2.0f * ab->displace, 1e-3f);
}

// The click rules in the order phase: selection before, target, and what is selected after.
TEST_F(MapInput, ClickRuleTable) {
    struct Case {
        const char* name;
        TurnPhases phase;
        int selected;   // view selected before, -1 none
        int tapped;
        bool forced;
        int selectedAfter;
        bool selectorOpens;
    };
    const Case table[] = {
        {"own land with 10 selects it", TurnPhases::Attacking, -1, 0, false, 0, false},
        {"own land with 1 does nothing", TurnPhases::Attacking, -1, 5, false, -1, false},
        {"enemy land does nothing", TurnPhases::Attacking, -1, 4, false, -1, false},
        {"selected again clears it", TurnPhases::Attacking, 0, 0, false, -1, false},
        {"neutral neighbour opens the pop-up", TurnPhases::Attacking, 0, 1, false, 0, true},
        {"own neighbour with 1 opens the pop-up", TurnPhases::Attacking, 0, 5, false, 0, true},
        {"enemy non-neighbour clears", TurnPhases::Attacking, 0, 4, false, -1, false},
        {"reinforcements: nothing", TurnPhases::Reinforcements, -1, 0, false, -1, false},
        {"combat: nothing", TurnPhases::Combat, -1, 0, false, -1, false},
        {"forced click while the pop-up is up", TurnPhases::Attacking, -1, 0, true, 0, false},
        {"capital choice: no candidate, nothing", TurnPhases::SetupGame, -1, 1, false, -1, false},
        {"capital choice: a candidate is picked", TurnPhases::SetupGame, -1, 0, false, 0, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Phase(TurnPhases::Attacking);
        map->DeseleccionarLands();
        Phase(c.phase);
        if (c.selected >= 0) {
            map->landSelect = V(c.selected);
            V(c.selected)->SetSeleccionado(true);
        }
        if (c.forced) {
            // The pop-up is open: only a forced click gets through.
            selector->gameObject()->SetActive(true);
            map->ClickMapLand(V(c.tapped), false);
            EXPECT_EQ(map->landSelect, nullptr);
            map->ClickMapLand(V(c.tapped), true);
            selector->gameObject()->SetActive(false);
        } else {
            map->ClickMapLand(V(c.tapped), false);
        }
        EXPECT_EQ(map->landSelect, c.selectedAfter < 0 ? nullptr : V(c.selectedAfter));
        EXPECT_EQ(map->SelectorBusy(), c.selectorOpens);
        if (c.selectorOpens) {
            EXPECT_EQ(map->mlObj, V(c.tapped));
        }
        if (map->SelectorBusy()) {
            selector->ClickCancel();
            CloseFully();
        }
        if (c.phase == TurnPhases::SetupGame && map->landSelect) map->CancelCapital();
        map->landSelect = nullptr;
        for (int i = 0; i < 6; ++i) V(i)->SetSeleccionado(false);
    }
}

TEST_F(MapInput, BannerShownBlocksTaps) {
    Phase(TurnPhases::Attacking);
    Ctrl_UIGame::Instance->infoPlayerScreen->SetActive(true);
    map->ClickMapLand(V(0), false);
    EXPECT_EQ(map->landSelect, nullptr);
    Ctrl_UIGame::Instance->infoPlayerScreen->SetActive(false);
    map->ClickMapLand(V(0), false);
    EXPECT_EQ(map->landSelect, V(0));
}

}  // namespace

namespace {

TEST_F(MapInput, PanningKeepsTheMapUnderTheFinger) {
    Phase(TurnPhases::Attacking);
    map->minX = map->minY = -100.0f;
    map->maxX = map->maxY = 100.0f;
    f.runner().StepSeconds(1.0f);
    for (glm::vec2 swipe : {glm::vec2(120.0f, 0.0f), glm::vec2(0.0f, 90.0f), glm::vec2(-80.0f, -60.0f)}) {
        SCOPED_TRACE(swipe.x + swipe.y);
        f.runner().StepSeconds(0.4f);   // no double tap with the previous swipe
        map->DeseleccionarLands();
        // Near the middle of the screen, where the lens is tuned (perspective shrinks the far side),
        // off the badges (a press there draws an order instead).
        glm::vec2 start(640.0f - swipe.x * 0.5f, 360.0f - swipe.y * 0.5f);
        for (int tries = 0; tries < 8; ++tries) {
            eng::RaycastHit hit;
            const bool onBadge = eng::Physics::Raycast(eng::SceneCamera::main()->ScreenPointToRay(start), hit,
                                                       100000.0f, 1 << matchviews::kBadgeLayer);
            if (!onBadge) break;
            start += glm::vec2(37.0f, 23.0f);
        }
        // The map point under the finger at the press.
        const eng::Ray ray = eng::SceneCamera::main()->ScreenPointToRay(start);
        const glm::vec3 onMap = ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
        f.runner().PointerDown(start.x, start.y);
        f.runner().Step();
        for (int i = 1; i <= 10; ++i) {
            const glm::vec2 p = start + swipe * (static_cast<float>(i) / 10.0f);
            f.runner().PointerMove(p.x, p.y);
            f.runner().Step();
        }
        const glm::vec2 moved = Screen(onMap) - start;
        f.runner().PointerUp(start.x + swipe.x, start.y + swipe.y);
        f.runner().Step();
        EXPECT_NEAR(moved.x, swipe.x, 0.08f * glm::length(swipe) + 1.0f);
        EXPECT_NEAR(moved.y, swipe.y, 0.08f * glm::length(swipe) + 1.0f);
    }
}

}  // namespace

namespace {

TEST(MapCamera, BattleZoomAndBackReturnToTheSamePlaceAnywhereOnTheMap) {
    MatchFixture f(MakeFixtureMap({{0, 3}, {-1, 2}, {1, 3}}, {{0, 1}, {1, 2}}, 2, {0, 2}));
    Ctrl_Map* map = Ctrl_Map::Instance;
    eng::Transform& cam = map->camera->transform();
    // The fixture's lands span y 0 to 4 in the file, drawn at the scene's scale.
    for (float look : {0.0f, 2.0f, 4.0f}) {
        const float lookY = look * matchviews::kWorldScale;
        // The camera at the playing depth, looking at the south edge, the middle, the north edge.
        const float y = lookY - std::tan(glm::radians(matchviews::kPitch)) * Ctrl_Map::kPlayDepth;
        cam.SetPosition({0.5f * (map->minX + map->maxX), y, Ctrl_Map::kPlayDepth});
        const glm::vec3 before = cam.position();
        map->ZoomBatalla();
        f.runner().StepSeconds(1.1f);
        map->ZoomTerminarBatalla();
        f.runner().StepSeconds(1.1f);
        EXPECT_NEAR(glm::length(cam.position() - before), 0.0f, 0.01f) << look;
    }
}

}  // namespace

namespace {

TEST_F(MapInput, FirstCameraSetUpWithTwoNeighbouringOwnLandsEntersNoOrder) {
    // Lands 0 (10 troops) and 5 are the human's and touch: the set-up clicks both.
    Phase(TurnPhases::Attacking);
    f.land(5)->currentTroops = f.land(5)->provisionalTroop = 4;
    map->cameraInit = false;
    map->IniciarCamara();
    EXPECT_FALSE(map->SelectorBusy());
    EXPECT_EQ(map->landSelect, nullptr);
    EXPECT_TRUE(map->lMovTropas.empty());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(V(i)->seleccionado()) << i;
}

}  // namespace

namespace {

TEST_F(MapInput, FocusMoveBringsTheLandToTheMiddleOfTheScreen) {
    Phase(TurnPhases::Attacking);
    for (int i : {0, 3}) {
        map->MoverALand(V(i), false);
        f.runner().StepSeconds(0.8f);
        const glm::vec2 at = Screen(V(i)->goCentro->transform.position());
        EXPECT_NEAR(at.x, 640.0f, 1.0f) << i;
        EXPECT_NEAR(at.y, 360.0f, 1.0f) << i;
        EXPECT_FALSE(map->moviendo);
        EXPECT_FALSE(map->lockDrag);
    }
}

}  // namespace

namespace {

TEST_F(MapInput, SeaTapDuringTheCapitalChoiceStillLetsThePlayerConfirm) {
    Phase(TurnPhases::SetupGame);
    map->ClickMapLand(V(0), true);
    ASSERT_EQ(map->landSelect, V(0));
    f.runner().StepSeconds(0.8f);
    const glm::vec2 sea = SeaPoint();
    f.runner().Tap(sea.x, sea.y);
    EXPECT_EQ(map->landSelect, nullptr);        // the sea clears the selection look ...
    EXPECT_TRUE(V(0)->LocalPlayerOwned());      // ... the pick stays the human's
    Ctrl_UIGame::Instance->ConfirmCapital();
    EXPECT_NE(f.loop().turnPhase, TurnPhases::SetupGame);
}

}  // namespace

namespace {

TEST(MapBorders, TheLineIsDrawnOverTheLandsOutline) {
    MatchFixture f(MakeFixtureMap({{-1, 2}, {-1, 2}}, {{0, 1}}, 2, {0, 1}));
    f.seat(0)->colorBgIcono = eng::Color(1.0f, 0.0f, 1.0f, 1.0f);   // a colour nothing else on the map has
    Ctrl_Map* map = Ctrl_Map::Instance;
    map->camera->transform().SetPosition({2.0f, -2.0f, -6.0f});
    // The shared edge of the two squares (x = 4 in the file) at mid height, on screen.
    const glm::vec3 edge = glm::vec3(4.0f, 2.0f, 0.0f) * matchviews::kWorldScale;
    auto pixelAtEdge = [&] {
        f.runner().Step();
        EXPECT_TRUE(f.runner().CaptureFrame());
        const auto p = eng::SceneCamera::main()->WorldToScreenPoint(edge);
        return f.runner().ReadPixel(static_cast<int>(p->x), static_cast<int>(p->y));
    };
    f.land(0)->SetTeam(0);
    f.land(1)->SetTeam(1);
    const glm::u8vec3 apart = pixelAtEdge();
    EXPECT_FALSE(apart.r > 200 && apart.g < 60 && apart.b > 200);
    f.land(1)->SetTeam(0);
    const glm::u8vec3 together = pixelAtEdge();
    EXPECT_GT(together.r, 200);
    EXPECT_LT(together.g, 60);
    EXPECT_GT(together.b, 200);
}

}  // namespace

namespace {

// Decorations on several lands, one land drawn twice: after every owner change each decoration
// shows its own land's owner, whichever land changed.
TEST(MapDecorations, EveryDecorationFollowsItsOwnLandThroughOwnerChanges) {
    auto fixture = MakeFixtureMap({{-1, 2}, {0, 2}, {1, 2}}, {{0, 1}, {1, 2}}, 2, {0, 1, 2});
    const int copy = AddCopyView(*fixture, 2, 0);
    fixture->lands[0].decorations = {{{1.0f, 1.0f}, 0}};
    fixture->lands[1].decorations = {{{5.0f, 1.0f}, 1}, {{6.0f, 3.0f}, 0}};
    fixture->lands[2].decorations = {{{9.0f, 2.0f}, 1}};
    ASSERT_GT(copy, 0);
    MatchFixture f(fixture);
    Ctrl_Map* map = Ctrl_Map::Instance;
    auto expectAllFollow = [&](const char* when) {
        for (Ctrl_AssetTerritorio* deco : map->lAssets) {
            const int owner = deco->landOrigen->landData->currentTeamId;
            EXPECT_EQ(deco->materialOwner(), owner) << when;
            EXPECT_EQ(deco->meshRenderer->materials.materials.size(), owner == -1 ? 1u : 2u) << when;
            if (owner != -1) {
                EXPECT_EQ(deco->meshRenderer->materials.materials.back().color.r,
                          map->lMaterialPlayerAssets[static_cast<std::size_t>(owner)].color.r) << when;
            }
        }
    };
    ASSERT_EQ(map->lAssets.size(), 5u);   // the copy of land 2 carries its decoration too
    expectAllFollow("at start");
    const std::vector<std::pair<int, int>> changes = {{0, 1}, {2, 0}, {1, -1}, {2, 1}, {0, -1}, {1, 0}, {2, -1}};
    for (auto [land, owner] : changes) {
        f.land(land)->SetTeam(owner);
        expectAllFollow(("land " + std::to_string(land) + " to " + std::to_string(owner)).c_str());
    }
}

}  // namespace

namespace {

// A land selected while orders are drawn shows a stream to each neighbour; deselected, in that
// phase or after it, it shows none.
TEST_F(MapInput, DeselectedLandDropsItsNeighbourStreams) {
    for (TurnPhases after : {TurnPhases::Attacking, TurnPhases::Reinforcements}) {
        SCOPED_TRACE(static_cast<int>(after));
        Phase(TurnPhases::Attacking);
        Ctrl_MapLand* view = V(0);
        view->SetSeleccionado(true);
        ASSERT_EQ(view->lGoFlechas.size(), view->lConexiones.size());
        ASSERT_FALSE(view->lGoFlechas.empty());
        for (const auto& stream : view->lGoFlechas) EXPECT_NE(stream.Get(), nullptr);
        Phase(after);
        view->SetSeleccionado(false);
        for (const auto& stream : view->lGoFlechas) EXPECT_EQ(stream.Get(), nullptr);
        f.runner().Step();
        for (const auto& stream : view->lGoFlechas) EXPECT_EQ(stream.Get(), nullptr);
        EXPECT_FALSE(view->seleccionado());
    }
}

}  // namespace
