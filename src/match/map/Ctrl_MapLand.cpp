#include "match/map/Ctrl_MapLand.h"

#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "shell/GameManager.h"

void Ctrl_MapLand::Awake() {
    if (!IS_CLONE)
        if (auto* own = GetComponent<LandOstrane>()) landData = own;
}

void Ctrl_MapLand::Start() {
    if (GameManager::Instance) GameManager::Instance->Transicion(false);
    SetTeamColor(landData ? landData->currentTeamId : -1);
}

void Ctrl_MapLand::SetNum(int num) {
    if (numDetector) numDetector->SetNum(num);
}

void Ctrl_MapLand::SetTeamColor(int /*team*/) {
    player = nullptr;
    const int owner = landData ? landData->currentTeamId : -1;
    if (owner >= 0 && Ctrl_Map::Instance && owner < static_cast<int>(Ctrl_Map::Instance->lPlayers.size()))
        player = Ctrl_Map::Instance->lPlayers[static_cast<std::size_t>(owner)];
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->ActualizarAssets(false);
}

bool Ctrl_MapLand::Neutral() const { return !landData || landData->currentTeamId == -1; }

bool Ctrl_MapLand::LocalPlayerOwned() const {
    return landData && Ctrl_GamePlayLoop::Instance &&
           landData->currentTeamId == Ctrl_GamePlayLoop::Instance->currentHumanPlayerId;
}

void Ctrl_MapLand::SetObjetivoAct(bool objetivo, bool colorCapital) {
    objetivo_ = objetivo;
    objetivoCapital_ = colorCapital;
}

void Ctrl_MapLand::ShowCapitalPlayer(Player* p) {
    if (numDetector) numDetector->ShowCapitalPlayer(p);
}

void Ctrl_MapLand::HideCapital() {
    if (numDetector) numDetector->HideCapital();
}

bool Ctrl_MapLand::AlreadyExistsMovementToLand(const Ctrl_MapLand* landObj) const {
    if (!Ctrl_Map::Instance) return false;
    for (const Ctrl_MovTropas* arrow : Ctrl_Map::Instance->lMovTropas)
        if ((arrow->landOrigen == this && arrow->landDestino == landObj) ||
            (arrow->landOrigen == landObj && arrow->landDestino == this))
            return true;
    return false;
}
