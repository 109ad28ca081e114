#include "match/map/Ctrl_SelectTropas.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/ui/Ctrl_ManoTutoClick.h"
#include "match/ui/Ctrl_UIGame.h"
#include "shell/AudioManager.h"

#include <algorithm>
#include <string>

Ctrl_SelectTropas* Ctrl_SelectTropas::Instance = nullptr;

void Ctrl_SelectTropas::Awake() { Instance = this; }

void Ctrl_SelectTropas::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_SelectTropas::OnEnable() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (loop && map && map->btnEndTurn && loop->turnPhase == TurnPhases::Attacking) map->btnEndTurn->SetActive(false);
}

void Ctrl_SelectTropas::OnDisable() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (loop && map && map->btnEndTurn && loop->turnPhase == TurnPhases::Attacking && loop->IsThereAnAttack() &&
        !(Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->ShowTutoBattle()))
        map->btnEndTurn->SetActive(true);
}

void Ctrl_SelectTropas::Open(int numeroMax, int start) {
    iNumeroMax = std::max(numeroMax, 1);
    iSelected = std::clamp(start, 1, iNumeroMax) - 1;
    gameObject()->SetActive(true);
    ShowNumber();
}

void Ctrl_SelectTropas::IniciarConNum(int numeroMax) {
    int suggestion = std::max(numeroMax, 1);
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!editandoMovTropas && map && map->landSelect) {
        // One share for the target and one for every other open neutral neighbour.
        int shares = 1;
        for (const auto& link : map->landSelect->lConexiones)
            if (link.land && link.land != map->mlObj && link.land->Neutral() &&
                !map->landSelect->AlreadyExistsMovementToLand(link.land))
                ++shares;
        suggestion = (suggestion - 1) / shares + 1;
    }
    Open(numeroMax, suggestion);
}

void Ctrl_SelectTropas::EditarMovTropas(Ctrl_MovTropas* movTropas) {
    editandoMovTropas = movTropas;
    if (!movTropas || !movTropas->landOrigen || !movTropas->landOrigen->landData) return;
    Open(movTropas->numTropas + movTropas->landOrigen->landData->provisionalTroop - 1, movTropas->numTropas);
}

void Ctrl_SelectTropas::MovInsta(int iNum) {
    if (iNum < 1 || iNum > iNumeroMax) return;
    iSelected = iNum - 1;
    ShowNumber();
    if (Ctrl_Map::Instance && AudioManager::Instance)
        AudioManager::Instance->PlaySound(Ctrl_Map::Instance->ac_scroll, 1.0f, true);
}

void Ctrl_SelectTropas::ShowNumber() {
    if (txtNum) txtNum->text = std::to_string(chosen()) + " / " + std::to_string(iNumeroMax);
}

void Ctrl_SelectTropas::ClickOk() {
    Ctrl_Map* map = Ctrl_Map::Instance;
    eng::LogInfo(">>OK " + std::to_string(chosen()));
    if (map) {
        if (!editandoMovTropas) map->SetNumTropas(chosen());
        else map->EditarNumTropas(editandoMovTropas, chosen());
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

void Ctrl_SelectTropas::ClickCancel() {
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->tutoClick) Ctrl_UIGame::Instance->tutoClick->HideClick();
    Ctrl_MovTropas* edited = editandoMovTropas;
    if (map) {
        map->CancelarTropas();
        if (edited) map->BorrarMovTropas(edited);
    }
    editandoMovTropas = nullptr;
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

void Ctrl_SelectTropas::Ocultar(bool /*ok*/) { gameObject()->SetActive(false); }
