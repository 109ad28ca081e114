// The older add/move panel as a scene that binds its buttons would drive it, headless.
#include "MatchFixture.h"

#include "match/ui/Ctrl_UIGamePlayOstrane.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own match on a chain of three lands: land 0 of seat 0 with 6 troops, a
// neutral land with 2, and land 2 of seat 1 with 4.
class LegacyPanel : public ::testing::Test {
protected:
    LegacyPanel() : f(MakeFixtureMap({{0, 6}, {-1, 2}, {1, 4}}, {{0, 1}, {1, 2}}, 2, {0, 2})) {
        eng::GameObject* go = eng::GameObject::Create("UIGamePlayOstrane");
        panel = go->AddComponent<Ctrl_UIGamePlayOstrane>();
        auto make = [go](const char* name) { return eng::GameObject::Create(name, &go->transform); };
        panel->AddTroopsUI = make("AddTroopsUI");
        panel->AddTroopsSelectedLandUI = make("AddTroopsSelectedLandUI");
        panel->MoveTroopsUI = make("MoveTroopsUI");
        panel->MoveSelectedLandUI = make("MoveSelectedLandUI");
        panel->moveAddButton = make("moveAddButton");
        panel->moveSubstractButton = make("moveSubstractButton");
        // The first frame is stepped only after the fields are bound, so whatever the panel does
        // in it finds them set.
        f.runner().Step();
    }
    MatchFixture f;
    Ctrl_UIGamePlayOstrane* panel = nullptr;
};

TEST_F(LegacyPanel, WithNoSelectionConfirmAndCancelOnlyHideTheMovePanel) {
    f.loop().turnPhase = TurnPhases::Attacking;
    for (int confirm = 0; confirm < 2; ++confirm) {
        // Both panels are opened again on each pass, since the cancel of the first pass has hidden
        // one of them.
        panel->MoveSelectedLandUI->SetActive(true);
        panel->MoveTroopsUI->SetActive(true);
        if (confirm) panel->ConfirmMove();
        else panel->CancelMove();
        EXPECT_FALSE(panel->MoveSelectedLandUI->activeSelf());
        EXPECT_TRUE(panel->MoveTroopsUI->activeSelf());
        EXPECT_EQ(f.loop().turnPhase, TurnPhases::Attacking);
        EXPECT_FALSE(f.loop().IsThereAnAttack());
    }
}

TEST_F(LegacyPanel, EndMovePassesOnlyThePlacementAndOrderPhases) {
    // The first two rows advance one phase; the last two must leave the phase alone, yet both
    // panels are hidden in all four.
    const std::vector<std::pair<TurnPhases, TurnPhases>> table = {
        {TurnPhases::AddTroops, TurnPhases::Attacking},
        {TurnPhases::Attacking, TurnPhases::Reinforcements},
        {TurnPhases::Combat, TurnPhases::Combat},
        {TurnPhases::SetupGame, TurnPhases::SetupGame}};
    for (auto [before, after] : table) {
        SCOPED_TRACE(static_cast<int>(before));
        f.loop().turnPhase = before;
        panel->MoveSelectedLandUI->SetActive(true);
        panel->MoveTroopsUI->SetActive(true);
        panel->EndMove();
        EXPECT_EQ(f.loop().turnPhase, after);
        EXPECT_FALSE(panel->MoveSelectedLandUI->activeSelf());
        EXPECT_FALSE(panel->MoveTroopsUI->activeSelf());
    }
}

TEST_F(LegacyPanel, CounterStaysBelowTheBudgetAndWaitsForTheMovePanel) {
    panel->MoveModeAdd();   // before the move panel opened: nothing
    EXPECT_EQ(panel->moveModePointer, 0);
    f.land(0)->currentTroops = 6;
    panel->SetupMoveUI();
    EXPECT_TRUE(panel->MoveTroopsUI->activeSelf());
    // Only land 0 belongs to seat 0, so the budget has one entry, holding the 6 troops set above.
    ASSERT_EQ(panel->dictBudget.size(), 1u);   // the human's one land
    EXPECT_EQ(panel->dictBudget[f.land(0)], 6);
    panel->OpenMoveMode(f.land(0), f.land(1));
    EXPECT_EQ(panel->moveMaxPointerMode, 6);
    // Ten presses against a maximum of 6 stop at 5, so one troop stays behind, and the add button
    // disappears at that limit.
    for (int i = 0; i < 10; ++i) panel->MoveModeAdd();
    EXPECT_EQ(panel->moveModePointer, 5);
    EXPECT_FALSE(panel->moveAddButton->activeSelf());
    EXPECT_TRUE(panel->moveSubstractButton->activeSelf());
    // Ten presses from 5 stop at 0 instead of going negative, which hides the subtract button.
    for (int i = 0; i < 10; ++i) panel->MoveSubstract();
    EXPECT_EQ(panel->moveModePointer, 0);
    EXPECT_FALSE(panel->moveSubstractButton->activeSelf());
}

}  // namespace
