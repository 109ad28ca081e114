#pragma once
// The older add/move panel: troops placed on a land and moved from a selected land to another
// with plus and minus buttons. Nothing in the match opens it; its handlers without arguments can
// be bound to buttons, and with the match's selection always empty they show or hide its panels
// (EndMove also passes the phase).
#include "engine/Component.h"

#include <map>

class LandOstrane;
namespace eng {
class Image;
class Text;
}

class Ctrl_UIGamePlayOstrane : public eng::Component {
public:
    static Ctrl_UIGamePlayOstrane* Singleton;

    eng::GameObject* AddTroopsUI = nullptr;
    eng::GameObject* AddTroopsSelectedLandUI = nullptr;
    eng::GameObject* MoveTroopsUI = nullptr;
    eng::GameObject* MoveSelectedLandUI = nullptr;
    eng::Text* addTroopsLandNameText = nullptr;
    eng::Text* addTroopsCurrentLandTroopsNumberText = nullptr;
    eng::Text* addTroopsTotalTroopsNumberText = nullptr;
    eng::Text* addTroopsAddNumberText = nullptr;
    eng::Text* addTroopsCurrentTeamText = nullptr;
    eng::Image* addTroopsBGTeamColor = nullptr;
    eng::GameObject* addButton = nullptr;
    eng::GameObject* substractButton = nullptr;
    eng::Text* moveFromLandIDText = nullptr;
    eng::Text* moveFromTroopsNumText = nullptr;
    eng::Text* moveToLandIDText = nullptr;
    eng::Text* moveToTroopsNumText = nullptr;
    eng::Text* moveMoveTroopsText = nullptr;
    eng::Image* moveFromBGTeamColor = nullptr;
    eng::Image* moveToBGTeamColor = nullptr;
    eng::GameObject* moveAddButton = nullptr;
    eng::GameObject* moveSubstractButton = nullptr;

    int moveMaxPointerMode = 0;
    int moveModePointer = 0;
    int troopsToAdd = 0;
    std::map<LandOstrane*, int> dictBudget;   // troops still movable per human land

    void Awake() override;
    void OnDestroy() override;

    void SetUpAddTroopsUI();
    void OpenAddTroops(LandOstrane* land);
    void AddTroops() {}
    void SubbstractTroops() {}
    void ConfirmTroopAdd() {}
    void CancelTroopAdd();
    void SetupMoveUI();
    void OpenMoveMode(LandOstrane* selectedLand, LandOstrane* moveToSelectedLand);
    void MoveModeAdd();
    void MoveSubstract();
    void ConfirmMove();
    void CancelMove();
    void EndMove();

private:
    void RefreshMoveButtons();
    void RefreshMoveCounter();
    bool moveOpened_ = false;
};
