#pragma once
// The match HUD as the rules see it: the info banner, the capital confirmation control
// and the queue of elimination notices the round loop waits on. Keeps state only.
#include "engine/Component.h"
#include "engine/Routine.h"

#include <deque>

class Player;

class Ctrl_UIGame : public eng::Component {
public:
    static Ctrl_UIGame* Instance;

    eng::GameObject* infoPlayerScreen = nullptr;
    std::deque<Player*> elimQueue;
    bool elimComplete = false;

    void Awake() override;
    void OnDestroy() override;

    void ShowConfrimSetupLand();
    void CancelCapital();
    void StartElimQueue();
    // Bound to the notice's close: the notice shown now is done.
    void ShowNextElim() { elimComplete = true; }

    bool InfoBannerShown() const { return infoPlayerScreen && infoPlayerScreen->activeInHierarchy(); }
    bool confirmVisible() const { return confirmVisible_; }
    // The seat whose notice is on screen, none between notices.
    Player* shownElimination() const { return shownElim_; }

private:
    eng::Routine ElimQueueCo();
    bool confirmVisible_ = false;
    Player* shownElim_ = nullptr;
};
