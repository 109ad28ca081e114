// Order entry on the battle map as the player meets it: the click rules, the troop-count
// strip, the badge drag, the sea tap and the tap timing, on small fixture maps, headless.
#include "MatchFixture.h"

#include "engine/input/EventSystem.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/map/Ctrl_SelectTropas.h"
#include "match/rules/Player.h"

#include <gtest/gtest.h>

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
    void Phase(TurnPhases phase) { f.loop().turnPhase = phase; }
    Ctrl_MapLand* V(int i) { return f.view(i); }
    // Lets the strip lay out and snap (its first step waits 1 ms).
    void Settle() { f.runner().Step(2); }
    void CloseFully() { f.runner().StepSeconds(0.6f); }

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

}  // namespace
