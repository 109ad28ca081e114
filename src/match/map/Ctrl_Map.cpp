#include "match/map/Ctrl_Map.h"

#include "ads/AdsManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "match/map/Ctrl_AssetTerritorio.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_ZonaPlayers.h"
#include "shell/AudioManager.h"
#include "shell/FirebaseManager.h"
#include "shell/GameManager.h"

#include <algorithm>

Ctrl_Map* Ctrl_Map::Instance = nullptr;

void Ctrl_Map::Awake() {
    Instance = this;
    IniciarUsuarios();
    IniciarMateriales();
}

void Ctrl_Map::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_Map::IniciarUsuarios() {
    if (!GameManager::Instance || lPlayers.empty()) {
        eng::LogWarning("map controller: no services object or no seats, avatars not dealt");
        return;
    }
    std::vector<Avatar*> pool = GameManager::Instance->lAvatares;
    Avatar* chosen = GameManager::Instance->avatarSelect;
    lPlayers[0]->avatar = chosen;
    pool.erase(std::remove(pool.begin(), pool.end(), chosen), pool.end());
    for (std::size_t i = 1; i < lPlayers.size(); ++i) {
        if (pool.empty()) {
            eng::LogWarning("map controller: fewer avatars than seats");
            break;
        }
        const int r = eng::Random::Range(0, static_cast<int>(pool.size()));
        lPlayers[i]->avatar = pool[static_cast<std::size_t>(r)];
        lPlayers[i]->sName = pool[static_cast<std::size_t>(r)]->sNombre;
        pool.erase(pool.begin() + r);
    }
}

void Ctrl_Map::IniciarMateriales() {
    lMaterialPlayers.clear();
    lMaterialPlayerAssets.clear();
    for (std::size_t i = 0; i < lPlayers.size(); ++i) {
        eng::Material fill = matPlayers;
        fill.color = lPlayers[i]->color;
        fill.patternSpeed = i == 0 ? glm::vec2(0.25f, 0.0f) : glm::vec2(0.0f);
        lMaterialPlayers.push_back(fill);
        eng::Material deco = matAssets;
        deco.color = lPlayers[i]->colorAssets;
        lMaterialPlayerAssets.push_back(deco);
    }
}

void Ctrl_Map::Start() {
    Ctrl_GamePlayLoop::OnStartAddTroopsPhase.Subscribe(this, [this] { OnStartAddTroopsPhase(); });
    Ctrl_GamePlayLoop::OnStartAttackPhase.Subscribe(this, [this] { OnStartAttackPhase(); });
    Ctrl_GamePlayLoop::OnStartReinforcementsPhase.Subscribe(this, [this] { OnStartReinforcementsPhase(); });
    Ctrl_GamePlayLoop::OnStartCombatPhase.Subscribe(this, [this] { OnStartCombatPhase(); });
    Ctrl_GamePlayLoop::OnStartCleanupPhase.Subscribe(this, [this] { OnStartCleanupPhase(); });
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner(false);
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic(ac_musica, 1.0f);
}

void Ctrl_Map::OnDisable() {
    Ctrl_GamePlayLoop::OnStartAddTroopsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartAttackPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartReinforcementsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartCombatPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartCleanupPhase.Unsubscribe(this);
}

void Ctrl_Map::HideEndTurn() {
    if (btnEndTurn) btnEndTurn->SetActive(false);
}

void Ctrl_Map::OnStartAddTroopsPhase() { HideEndTurn(); }
void Ctrl_Map::OnStartAttackPhase() {
    HideEndTurn();
    DeseleccionarLands();
}
void Ctrl_Map::OnStartReinforcementsPhase() { HideEndTurn(); }
void Ctrl_Map::OnStartCombatPhase() { HideEndTurn(); }

void Ctrl_Map::OnStartCleanupPhase() {
    HideEndTurn();
    RemoveAllAtackArrows();
    if (Ctrl_ZonaPlayers::Instance) Ctrl_ZonaPlayers::Instance->ActualizarNumPiases();
}

void Ctrl_Map::SelectCapital(Ctrl_MapLand* view) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (landSelect) landSelect->SetSeleccionado(false);
    view->landData->SetTeam(loop->currentHumanPlayerId);
    MoverALand(view, false);
    view->SetSeleccionado(true);
    landSelect = view;
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->ShowConfrimSetupLand();
    loop->RandomizeOthers(view);
}

void Ctrl_Map::ClickMapLand(Ctrl_MapLand* mapLand, bool focrceThroug) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || !mapLand || !mapLand->landData) return;
    if (!focrceThroug) {
        pTouch = false;
        if (selectorAbierto) return;
        if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->InfoBannerShown()) return;
    }
    LandOstrane* land = mapLand->landData;
    if (loop->turnPhase == TurnPhases::SetupGame) {
        const bool candidate =
            std::find(loop->startingLands.begin(), loop->startingLands.end(), land) != loop->startingLands.end();
        if (candidate && landSelect != mapLand) SelectCapital(mapLand);
        return;
    }
    if (loop->turnPhase != TurnPhases::Attacking) return;
    eng::LogInfo(">>CLick Map Land " + mapLand->gameObject()->name);
    if (landSelect == mapLand) {
        mapLand->SetSeleccionado(false);
        landSelect = nullptr;
        return;
    }
    if (!landSelect) {
        if (mapLand->LocalPlayerOwned() && land->currentTroops >= 2) {
            MoverALand(mapLand, false);
            mapLand->SetSeleccionado(true);
            landSelect = mapLand;
        }
        return;
    }
    const bool valido = landSelect->numDetector && landSelect->numDetector->LandObjetivoValido(mapLand);
    eng::LogInfo(std::string(">>Objetivo valido: ") + (valido ? "True" : "False"));
    if (valido) {
        eng::LogInfo("A");
        CreandoAtaque(landSelect, mapLand);
        pTouch = false;
        if (mapLand->numDetector) mapLand->numDetector->AnimacionEscala();
        return;
    }
    landSelect->SetSeleccionado(false);
    if (mapLand->LocalPlayerOwned()) {
        landSelect = mapLand;
        mapLand->SetSeleccionado(true);
        MoverALand(mapLand, false);
    } else {
        landSelect = nullptr;
    }
}

void Ctrl_Map::CreandoAtaque(Ctrl_MapLand* mlDesde, Ctrl_MapLand* mlObjetivo) {
    landSelect = mlDesde;
    mlObj = mlObjetivo;
    selectorAbierto = true;
    iMaxSelector = mlDesde->landData->provisionalTroop - 1;
}

void Ctrl_Map::SetNumTropas(int iNum) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    selectorAbierto = false;
    if (!loop || !landSelect) return;
    LandOstrane* origin = landSelect->landData;
    if (loop->turnPhase == TurnPhases::AddTroops) {
        Player* human = loop->HumanPlayer();
        if (human) {
            iNum = std::clamp(iNum, 0, human->rechargeTroops);
            origin->provisionalTroop += iNum;
            origin->SetTextTroops(origin->provisionalTroop);
            human->rechargeTroops -= iNum;
            if (human->rechargeTroops == 0) loop->PassPhase();
        }
        pTouch = false;
    } else if (loop->turnPhase == TurnPhases::Attacking && mlObj) {
        iNum = std::clamp(iNum, 1, std::max(1, origin->provisionalTroop - 1));
        origin->provisionalTroop -= iNum;
        origin->SetTextTroops(origin->provisionalTroop);
        CrearMoveTropas(landSelect, mlObj, iNum);
        loop->AddMoveToPlayer(landSelect, mlObj, iNum);
    }
    if (landSelect) {
        landSelect->SetSeleccionado(false);
        landSelect = nullptr;
    }
}

void Ctrl_Map::CancelarTropas() {
    pTouch = false;
    selectorAbierto = false;
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (loop && (loop->turnPhase == TurnPhases::AddTroops || loop->turnPhase == TurnPhases::Attacking) && landSelect) {
        landSelect->SetSeleccionado(false);
        landSelect = nullptr;
    }
}

void Ctrl_Map::CrearMoveTropas(Ctrl_MapLand* landFrom, Ctrl_MapLand* landTo, int val) {
    eng::GameObject* go = pfMovTropas ? eng::Instantiate(pfMovTropas, &transform()) : nullptr;
    Ctrl_MovTropas* arrow = go ? go->GetComponent<Ctrl_MovTropas>() : nullptr;
    if (!arrow) {
        go = eng::GameObject::Create("MovTropas", &transform());
        arrow = go->AddComponent<Ctrl_MovTropas>();
    }
    arrow->Iniciar(landFrom, landTo, val);
}

void Ctrl_Map::RemoveAllAtackArrows() {
    for (Ctrl_MovTropas* arrow : lMovTropas) eng::Destroy(arrow->gameObject());
    lMovTropas = {};
}

void Ctrl_Map::DeseleccionarLands() {
    if (selectorAbierto) return;
    if (landSelect) landSelect->SetSeleccionado(false);
    landSelect = nullptr;
    for (Ctrl_MapLand* view : lLands) view->SetSeleccionado(false);
}

void Ctrl_Map::ConfirmCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(ac_startCapital, 1.0f, true);
    for (Ctrl_MapLand* view : lLands)
        if (view->LocalPlayerOwned() && FirebaseManager::Instance)
            FirebaseManager::Instance->FirebaseEvent("capital_selected", "capital", view->gameObject()->name);
    loop->StartGame();
}

void Ctrl_Map::CancelCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame || !landSelect) return;
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->CancelCapital();
    landSelect->SetSeleccionado(false);
    landSelect->landData->SetTeam(-1);
    landSelect = nullptr;
}

void Ctrl_Map::ClickPasarTurno() {
    if (Ctrl_GamePlayLoop::Instance) Ctrl_GamePlayLoop::Instance->PassPhase();
}

void Ctrl_Map::ActualizarAssets(bool obligar) {
    for (Ctrl_AssetTerritorio* asset : lAssets) asset->Actualizar(obligar);
}

int Ctrl_Map::ObtNumPaises(const Player& player) const {
    int n = 0;
    for (const Ctrl_MapLand* view : lLands)
        if (!view->IS_CLONE && view->player && view->player->playerId == player.playerId) ++n;
    return n;
}

int Ctrl_Map::ObtNumCapitales(const Player& player) const {
    int n = 0;
    for (const Ctrl_MapLand* view : lLands)
        if (!view->IS_CLONE && view->player && view->player->playerId == player.playerId && view->landData->isCapital) ++n;
    return n;
}
