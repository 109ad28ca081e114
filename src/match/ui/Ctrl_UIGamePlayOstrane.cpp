/*
 * Shows and fills two panels, one for adding troops to a land and one for moving troops between
 * two lands, and hands the outcome of a move to the game loop. SetupMoveUI copies the troops of
 * the human's lands into dictBudget, OpenMoveMode takes its counter limit from that copy, and the
 * plus and minus handlers step moveModePointer until ConfirmMove passes it on. SetupMoveUI
 * therefore has to run before OpenMoveMode, or the budget reads 0 and the counter cannot leave 0.
 */
#include "match/ui/Ctrl_UIGamePlayOstrane.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"

#include <string>

Ctrl_UIGamePlayOstrane* Ctrl_UIGamePlayOstrane::Singleton = nullptr;

namespace {

void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Write(eng::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

void Tint(eng::Image* image, const eng::Color& colour) {
    if (image) image->color = colour;
}

}  // namespace

void Ctrl_UIGamePlayOstrane::Awake() { Singleton = this; }

void Ctrl_UIGamePlayOstrane::OnDestroy() {
    // Cleared only while it still points here, so destroying an older panel does not drop a newer
    // one.
    if (Singleton == this) Singleton = nullptr;
}

void Ctrl_UIGamePlayOstrane::SetUpAddTroopsUI() {
    Show(AddTroopsUI, true);
    Show(MoveTroopsUI, false);
}

void Ctrl_UIGamePlayOstrane::OpenAddTroops(LandOstrane* land) {
    Show(AddTroopsSelectedLandUI, true);
    if (land) {
        Write(addTroopsLandNameText, land->landID);
        Write(addTroopsCurrentLandTroopsNumberText, std::to_string(land->currentTroops));
    }
    Show(substractButton, true);
    Show(addButton, true);
}

void Ctrl_UIGamePlayOstrane::CancelTroopAdd() { Show(AddTroopsSelectedLandUI, false); }

void Ctrl_UIGamePlayOstrane::SetupMoveUI() {
    // Emptied first, so a land lost since the last call keeps no budget.
    dictBudget = {};
    if (const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance)
        for (LandOstrane* land : loop->allLands)
            if (land->currentTeamId == loop->currentHumanPlayerId) dictBudget[land] = land->currentTroops;
    Show(AddTroopsUI, false);
    Show(MoveTroopsUI, true);
}

void Ctrl_UIGamePlayOstrane::OpenMoveMode(LandOstrane* selectedLand, LandOstrane* moveToSelectedLand) {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Show(MoveSelectedLandUI, true);
    // The lookup adds a 0 entry for a land outside the snapshot, so a land the human does not own
    // offers nothing to move.
    const int budget = selectedLand ? dictBudget[selectedLand] : 0;
    if (selectedLand) {
        Write(moveFromLandIDText, selectedLand->landID);
        Write(moveFromTroopsNumText, std::to_string(budget));
        eng::LogInfo(selectedLand->landID);
        eng::LogInfo(std::to_string(budget));
    }
    if (loop) Tint(moveFromBGTeamColor, loop->GetCurrentTeamColor());
    if (moveToSelectedLand) {
        Write(moveToLandIDText, moveToSelectedLand->landID);
        const bool sameOwner = selectedLand && selectedLand->currentTeamId == moveToSelectedLand->currentTeamId;
        Write(moveToTroopsNumText,
              std::to_string(sameOwner ? dictBudget[moveToSelectedLand] : moveToSelectedLand->GetOldTroops()));
    }
    if (loop) Tint(moveToBGTeamColor, loop->GetDefendingTeamColor());
    moveModePointer = 0;
    moveMaxPointerMode = budget;
    moveOpened_ = true;
    Write(moveMoveTroopsText, "0");
    RefreshMoveButtons();
}

void Ctrl_UIGamePlayOstrane::RefreshMoveButtons() {
    // One troop has to stay behind: with a budget of 5 the counter runs from 0 to 4 and plus
    // disappears at 4. A budget of 0 or 1 never shows it.
    Show(moveAddButton, moveModePointer < moveMaxPointerMode - 1);
    Show(moveSubstractButton, moveModePointer > 0);
}

void Ctrl_UIGamePlayOstrane::RefreshMoveCounter() {
    RefreshMoveButtons();
    Write(moveMoveTroopsText, std::to_string(moveModePointer));
    if (const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance)
        Write(moveFromTroopsNumText, std::to_string(loop->GetSelectedLandTroops() - moveModePointer));
}

void Ctrl_UIGamePlayOstrane::MoveModeAdd() {
    // The limit is tested again here, so a call that arrives while the button is hidden changes
    // nothing.
    if (!moveOpened_ || moveModePointer >= moveMaxPointerMode - 1) return;
    ++moveModePointer;
    RefreshMoveCounter();
}

void Ctrl_UIGamePlayOstrane::MoveSubstract() {
    if (!moveOpened_ || moveModePointer <= 0) return;
    --moveModePointer;
    RefreshMoveCounter();
}

void Ctrl_UIGamePlayOstrane::ConfirmMove() {
    // A count of 0 is treated as a cancel, so the loop gets no empty move from here.
    if (moveModePointer == 0) {
        CancelMove();
        return;
    }
    if (Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance) loop->ConfirmMove(moveModePointer);
    Show(MoveSelectedLandUI, false);
}

void Ctrl_UIGamePlayOstrane::CancelMove() {
    if (Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance) loop->CancelMove();
    Show(MoveSelectedLandUI, false);
}

// Also closes the whole move panel, while confirming or cancelling leaves it up for another pair
// of lands.
void Ctrl_UIGamePlayOstrane::EndMove() {
    if (Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance) loop->EndMove();
    Show(MoveSelectedLandUI, false);
    Show(MoveTroopsUI, false);
}
