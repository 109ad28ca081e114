#pragma once
// The match HUD: the info banner that announces each phase (dismissed by a tap or after
// 10 s), the status strip with the recruits left, the capital-choice controls, end turn and
// zoom, the queue of elimination notices the round loop waits on, the exit popup, the hand-
// over to the end-of-match screen with the completion analytics, the interstitial request of
// each troop-placement phase, and the seven steps of the tutorial. The widgets are optional:
// a HUD built without them only keeps its state.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sequence.h"

#include <deque>
#include <string>
#include <vector>

class Ctrl_AddDragUnits;
class Ctrl_AvatarSpine;
class Ctrl_ElimPlayer;
class Ctrl_FinPartida;
class Ctrl_ManoTutoClick;
class InfoPlayerAnimFunctions;
class Player;
namespace eng {
class Image;
class Text;
}

class Ctrl_UIGame : public eng::Component {
public:
    static Ctrl_UIGame* Instance;

    eng::GameObject* infoPlayerScreen = nullptr;
    eng::Image* infoPlayerScreenTouchZone = nullptr;
    eng::Text* infoText = nullptr;
    eng::GameObject* infoPlayerImage = nullptr;
    eng::GameObject* bannerWarnings = nullptr;
    eng::Text* bannerNumberText = nullptr;
    eng::Text* bannerNoNumberText = nullptr;
    eng::GameObject* confirmCapitalButton = nullptr;
    eng::GameObject* capitalNotSelectedButton = nullptr;
    eng::GameObject* randomizeStartButton = nullptr;
    eng::GameObject* moveLeft = nullptr;
    eng::GameObject* moveRight = nullptr;
    eng::GameObject* battleAnim = nullptr;
    Ctrl_AddDragUnits* addDragUnits = nullptr;
    Ctrl_ManoTutoClick* tutoClick = nullptr;
    Ctrl_ElimPlayer* elimPlayerScreen = nullptr;
    Ctrl_FinPartida* endGameScreen = nullptr;
    eng::GameObject* popUpExitScreen = nullptr;
    std::vector<eng::Ref<Ctrl_AvatarSpine>> lAvataresPausa;
    Player* player = nullptr;
    std::deque<Player*> elimQueue;
    bool elimComplete = false;
    std::vector<bool> tutoShownFlags = std::vector<bool>(7, false);
    bool postDeclareTutoFlag = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Phase handlers.
    void OnStartAddTroopsPhase();
    void OnStartAttackPhase();
    void OnStartReinforcementsPhase();
    void OnStartCombatPhase() {}
    void OnStartCleanupPhase() {}
    void OnEndGame();

    // The banner.
    void EscondeInfoPlayer();
    void EscondeInfoPlayer(bool skipHide);
    void HideCallback();

    void ShowConfrimSetupLand();
    void CancelCapital();
    void UpdateCurrentTroops();
    void StartElimQueue();
    void ShowNextElim() { elimComplete = true; }
    bool ShowTutoBattle();

    // Bound to controls.
    void RandomizeCapital();
    void ShowNextCapital();
    void ShowPreviousCapital();
    void ConfirmCapital();
    void EndMovesBtn();
    void MapZoomIn();
    void MapZoomOut();
    void ButtonExit();
    void CloseExit();
    void UseExit();
    void SimularFinal(bool win);

    eng::Routine ShowEnemies();

    bool InfoBannerShown() const { return infoPlayerScreen && infoPlayerScreen->activeInHierarchy(); }
    bool TouchZoneOn() const { return touchZone_; }
    bool confirmVisible() const { return confirmVisible_; }
    std::string BannerText() const;
    // The seat whose notice is on screen, none between notices.
    Player* shownElimination() const { return shownElim_; }
    // Tutorial step k (1 to 7) is still to run in this tutorial match.
    bool TutoPending(int step) const;
    InfoPlayerAnimFunctions* bannerAnim() const;

    // The text of a code in the player's language.
    static std::string Texto(const char* code);

private:
    eng::Routine ElimQueueCo();
    eng::Sequence BattleZoomLater();
    void ShowBanner();
    void SetBannerText(const char* code);
    void SetTouchZone(bool on);
    void ArmTimer(bool skip);
    void ShowCapitalChoice();
    void ShowPlacementControls();
    void ClickCandidate();
    void TutoHandOrderPhase();
    void ShowStrip(bool on, bool countVariant);
    int SecondsSinceStart() const;
    void Step1();
    void Step2();
    void Step3();
    void Step4();
    void Step5();
    void Step7();
    bool confirmVisible_ = false;
    bool touchZone_ = true;
    Player* shownElim_ = nullptr;
};
