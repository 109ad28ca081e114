// The match controller's move-mode operations, used by the older add/move panel.
#include "match/rules/Ctrl_GamePlayLoop.h"

#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "match/rules/TrevaskStructs.h"
#include "match/ui/Ctrl_UIGamePlayOstrane.h"

namespace {

// Gives null for no land and for an owner id that no seat carries, so the colour getters fall back
// to neutralColor in both cases.
const Player* OwnerSeat(const Ctrl_GamePlayLoop& loop, const LandOstrane* land) {
    if (!land) return nullptr;
    for (const Player* seat : loop.currentPlayers)
        if (seat && seat->playerId == land->currentTeamId) return seat;
    return nullptr;
}

}  // namespace

eng::Color Ctrl_GamePlayLoop::GetCurrentTeamColor() const {
    const Player* seat = OwnerSeat(*this, selectedLand);
    return seat ? seat->color : neutralColor;
}

eng::Color Ctrl_GamePlayLoop::GetDefendingTeamColor() const {
    if (!defendingSelectedLand || defendingSelectedLand->currentTeamId == -1) return neutralColor;
    const Player* seat = OwnerSeat(*this, defendingSelectedLand);
    return seat ? seat->color : neutralColor;
}

// -1 means that nothing is selected, which keeps it apart from a selected land with 0 troops.
int Ctrl_GamePlayLoop::GetSelectedLandTroops() const { return selectedLand ? selectedLand->currentTroops : -1; }

int Ctrl_GamePlayLoop::GetSelectedDefendingLandTroops() const {
    return defendingSelectedLand ? defendingSelectedLand->currentTroops : -1;
}

// The marks are hidden before the pointers are dropped, because afterwards the two lands could no
// longer be reached from here. With an empty pair it does nothing, so it can be called at any
// time.
void Ctrl_GamePlayLoop::ResetAttack() {
    if (selectedLand) selectedLand->HideAttackingSelected();
    if (defendingSelectedLand) defendingSelectedLand->HideDefendingSelected();
    selectedLand = nullptr;
    defendingSelectedLand = nullptr;
}

void Ctrl_GamePlayLoop::CancelMove() { ResetAttack(); }

// Records an order without moving troops: currentTroops stays as it is and just the displayed
// number falls. With a budget of 12 and a move of 5 the land shows 7 while currentTroops still
// holds its old value.
void Ctrl_GamePlayLoop::ConfirmMove(int conquerModePointer) {
    if (selectedLand) {
        int shown = selectedLand->currentTroops;
        if (Ctrl_UIGamePlayOstrane* panel = Ctrl_UIGamePlayOstrane::Singleton) {
            // Taken by reference so that the subtraction stays in the panel's table and the next
            // move from this land starts from what is left.
            int& budget = panel->dictBudget[selectedLand];
            budget -= conquerModePointer;
            shown = budget;
        }
        selectedLand->SetTextTroops(shown);
        // Orders run between views rather than lands, so both lands need a main view or no order
        // is stored.
        if (defendingSelectedLand && selectedLand->mainView() && defendingSelectedLand->mainView())
            for (Player* seat : currentPlayers)
                if (seat && seat->playerId == currentHumanPlayerId)
                    seat->playerMoves.push_back(CombatDataOstrane::Make(selectedLand->mainView(),
                                                                        defendingSelectedLand->mainView(),
                                                                        conquerModePointer));
    }
    ResetAttack();
}

// Unlike ConfirmMove, this shifts the troops at once and stores no order; the owner of the target
// is left unchanged.
void Ctrl_GamePlayLoop::ConquerLand(int conquerModePointer) {
    if (selectedLand && defendingSelectedLand) {
        selectedLand->SubstractTrooops(conquerModePointer);
        defendingSelectedLand->AddTroops(conquerModePointer);
    }
    ResetAttack();
}

void Ctrl_GamePlayLoop::EndMove() {
    ResetAttack();
    for (LandOstrane* land : allLands) land->HideAllArrows();
    PassPhase();
}
