#pragma once
// The match HUD: the phase and round line, the status strip with the recruits left, the
// capital-choice controls (previous, next, random, confirm), the end-turn button, the zoom
// buttons, the queue of elimination notices the round loop waits on, and the end-of-match
// panel with the way back to the menu. The widgets are optional: headless rule tests build
// the HUD without them and it only keeps its state.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Sequence.h"

#include <deque>
#include <string>

class Player;
class Ctrl_ManoTutoClick;
class Ctrl_AddDragUnits;
namespace eng {
class Text;
}

class Ctrl_UIGame : public eng::Component {
public:
    static Ctrl_UIGame* Instance;

    eng::GameObject* infoPlayerScreen = nullptr;
    eng::Text* infoText = nullptr;            // the phase line
    eng::GameObject* bannerWarnings = nullptr; // the status strip
    eng::Text* bannerNumberText = nullptr;    // recruits left
    eng::Text* bannerNoNumberText = nullptr;  // plain instruction
    eng::GameObject* confirmCapitalButton = nullptr;
    eng::GameObject* capitalNotSelectedButton = nullptr;
    eng::GameObject* randomizeStartButton = nullptr;
    eng::GameObject* moveLeft = nullptr;
    eng::GameObject* moveRight = nullptr;
    eng::GameObject* battleAnim = nullptr;
    eng::GameObject* elimPlayerScreen = nullptr;
    eng::Text* elimText = nullptr;
    eng::GameObject* endGameScreen = nullptr;
    eng::Text* endGameText = nullptr;
    Ctrl_AddDragUnits* addDragUnits = nullptr;   // the recruit card panel, none until it is built
    Ctrl_ManoTutoClick* tutoClick = nullptr;     // the tutorial's pointing hand
    Player* player = nullptr;
    std::deque<Player*> elimQueue;
    bool elimComplete = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Phase handlers.
    void OnStartAddTroopsPhase();
    void OnStartAttackPhase();
    void OnStartReinforcementsPhase();
    void OnEndGame();

    void ShowConfrimSetupLand();
    void CancelCapital();
    void UpdateCurrentTroops();
    // Called when the troop-count pop-up closes in the order phase with an order recorded:
    // true when the tutorial showed its battle step instead of the end-turn button.
    bool ShowTutoBattle() { return false; }
    void StartElimQueue();
    // Bound to the notice's close: the notice shown now is done.
    void ShowNextElim() { elimComplete = true; }

    // Bound to controls.
    void RandomizeCapital();
    void ShowNextCapital();
    void ShowPreviousCapital();
    void ConfirmCapital();
    void EndMovesBtn();
    void MapZoomIn();
    void MapZoomOut();
    void UseExit();

    bool InfoBannerShown() const { return infoPlayerScreen && infoPlayerScreen->activeInHierarchy(); }
    bool confirmVisible() const { return confirmVisible_; }
    // The seat whose notice is on screen, none between notices.
    Player* shownElimination() const { return shownElim_; }

    // The text of a code in the player's language.
    static std::string Texto(const char* code);

private:
    eng::Routine ElimQueueCo();
    void ShowCapitalControls(bool on);
    void RefreshPhaseLine();
    void ClickCandidate();
    eng::Sequence BattleZoomLater();
    bool confirmVisible_ = false;
    Player* shownElim_ = nullptr;
    int shownPhase_ = -1;
    int shownRound_ = -1;
    Player* noticeShown_ = nullptr;
};
