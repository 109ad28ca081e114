#include "shell/GameManager.h"

GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() {
    if (!Instance) Instance = this;
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Transicion(bool activar) { cortinaCerrada_ = activar; }
