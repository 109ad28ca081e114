#include "match/ui/Ctrl_ZonaPlayers.h"

Ctrl_ZonaPlayers* Ctrl_ZonaPlayers::Instance = nullptr;

void Ctrl_ZonaPlayers::Awake() { Instance = this; }

void Ctrl_ZonaPlayers::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_PlayerIcon::DisablePlayer() {
    effectFactor = 1.0f;
    bgColor = eng::Color(0.5f, 0.5f, 0.5f, 1.0f);
    playerDeadShown = true;
}
