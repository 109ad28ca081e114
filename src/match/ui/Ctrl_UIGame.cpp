#include "match/ui/Ctrl_UIGame.h"

#include "engine/GameObject.h"

Ctrl_UIGame* Ctrl_UIGame::Instance = nullptr;

void Ctrl_UIGame::Awake() { Instance = this; }

void Ctrl_UIGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_UIGame::ShowConfrimSetupLand() { confirmVisible_ = true; }

void Ctrl_UIGame::CancelCapital() { confirmVisible_ = false; }

void Ctrl_UIGame::StartElimQueue() { StartCoroutine(ElimQueueCo()); }

eng::Routine Ctrl_UIGame::ElimQueueCo() {
    auto noticeClosed = [this] { return elimComplete; };
    co_await eng::NextFrame();
    while (!elimQueue.empty()) {
        shownElim_ = nullptr;
        co_await eng::NextFrame();
        elimComplete = false;
        shownElim_ = elimQueue.front();
        co_await eng::WaitUntil(noticeClosed);
        elimQueue.pop_front();
        shownElim_ = nullptr;
        co_await eng::NextFrame();
    }
}
