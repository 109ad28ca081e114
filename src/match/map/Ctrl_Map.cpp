/*
 * Turns taps on lands into selections, recruit placements and attack orders, and drives the map
 * camera. A tap goes through ClickMapLand, which acts by turn phase; an accepted target leads to
 * CreandoAtaque, then to the troop-count pop-up, whose answer comes back through SetNumTropas. In
 * between, landSelect holds the origin and mlObj the target, so both must survive while the pop-up
 * is open. Troops committed to an arrow are taken from the origin's provisionalTroop, and editing
 * or deleting the arrow settles that same count. Camera moves share moviendo, mapLandMoving and
 * lockDrag, which keep touches from competing with a focus move.
 */
#include "match/map/Ctrl_Map.h"

#include "ads/AdsManager.h"
#include "engine/Log.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/anim/Tween.h"
#include "engine/anim/Tweens.h"
#include "engine/scene/SceneCamera.h"
#include "match/map/Ctrl_AssetTerritorio.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/map/Ctrl_SelectTropas.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_ManoTutoClick.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_ZonaPlayers.h"
#include "shell/AudioManager.h"
#include "shell/FirebaseManager.h"
#include "shell/GameManager.h"

#include <algorithm>
#include <cmath>

Ctrl_Map* Ctrl_Map::Instance = nullptr;

void Ctrl_Map::Awake() {
    Instance = this;
    IniciarUsuarios();
    IniciarMateriales();
}

// Clears Instance only while it still points here, so a map destroyed late does not wipe the
// pointer a newer map set in its Awake.
void Ctrl_Map::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Seat 0 takes the avatar the user selected; the other seats draw at random from what is left and
// take the avatar's name too. Each drawn avatar leaves the pool, so no pool entry is dealt twice.
void Ctrl_Map::IniciarUsuarios() {
    if (!GameManager::Instance || lPlayers.empty()) {
        eng::LogWarning("map controller: no services object or no seats, avatars not dealt");
        return;
    }
    // A copy, because the erasures below must not shrink the list GameManager holds.
    std::vector<Avatar*> pool = GameManager::Instance->lAvatares;
    Avatar* chosen = GameManager::Instance->avatarSelect;
    lPlayers[0]->avatar = chosen;
    pool.erase(std::remove(pool.begin(), pool.end(), chosen), pool.end());
    // When the pool runs dry the remaining seats keep the avatar and name they already had.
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

// Builds one fill and one decoration material per seat, in seat order. Ctrl_MapLand::SetTeamColor
// indexes the fills by owner id, so the order must match lPlayers. Both lists are cleared first,
// so a second call does not append duplicates.
void Ctrl_Map::IniciarMateriales() {
    lMaterialPlayers.clear();
    lMaterialPlayerAssets.clear();
    for (std::size_t i = 0; i < lPlayers.size(); ++i) {
        eng::Material fill = matPlayers;
        fill.color = lPlayers[i]->color;
        // Only seat 0 gets a moving pattern; the other seats' patterns stand still.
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
    if (camera && std::abs(DepthSlope()) < kMinDepthSlope)
        eng::LogWarning("map camera: a pitch of " + std::to_string(Pitch()) +
                        " degrees looks straight along the map; the battle zooms keep the camera's y");
}

void Ctrl_Map::OnDisable() {
    Ctrl_GamePlayLoop::OnStartAddTroopsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartAttackPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartReinforcementsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartCombatPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartCleanupPhase.Unsubscribe(this);
    // The attack phase can carry two handlers from this map: the one keyed by this from Start and
    // the one IniciarCamara adds under the address of cameraInit. Each key needs its own removal.
    Ctrl_GamePlayLoop::OnStartAttackPhase.Unsubscribe(&cameraInit);
}

void Ctrl_Map::HideEndTurn() {
    if (btnEndTurn) btnEndTurn->SetActive(false);
}

void Ctrl_Map::OnStartAddTroopsPhase() { HideEndTurn(); }
void Ctrl_Map::OnStartAttackPhase() { HideEndTurn(); }
void Ctrl_Map::OnStartReinforcementsPhase() { HideEndTurn(); }
void Ctrl_Map::OnStartCombatPhase() { HideEndTurn(); }

void Ctrl_Map::OnStartCleanupPhase() {
    ZoomTerminarBatalla();
    HideEndTurn();
    RemoveAllAtackArrows();
    if (Ctrl_ZonaPlayers::Instance) Ctrl_ZonaPlayers::Instance->ActualizarNumPiases();
}

// Takes a candidate land as the human's capital. The caller has already checked the loop, the view
// and its landData. In both paths SetTeam comes before RandomizeOthers, so the human's land is
// already owned when the others are dealt, and before SetSeleccionado, which takes its border
// colour from the owner.
void Ctrl_Map::SelectCapital(Ctrl_MapLand* view) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // A second pick first returns the old one to neutral with the new deal.
    const bool repick = landSelect != nullptr;
    if (repick) landSelect->SetSeleccionado(false);
    view->landData->SetTeam(loop->currentHumanPlayerId);
    if (repick) loop->RandomizeOthers(view);
    MoverALand(view, false);
    view->SetSeleccionado(true);
    landSelect = view;
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->ShowConfrimSetupLand();
    if (!repick) loop->RandomizeOthers(view);
}

bool Ctrl_Map::SelectorBusy() const { return pNumTropas && pNumTropas->isActiveAndEnabled(); }

Ctrl_ManoTutoClick* Ctrl_Map::TutoHand() {
    return Ctrl_UIGame::Instance ? Ctrl_UIGame::Instance->tutoClick : nullptr;
}

// Handles a tap according to the phase. In SetupGame it picks a capital, in AddTroops it may offer
// recruits, and in Attacking the first tap picks an origin and the second a target; other phases
// ignore it. With focrceThroug set, the tests for an open selector and a shown banner are skipped
// and pTouch is left alone.
void Ctrl_Map::ClickMapLand(Ctrl_MapLand* mapLand, bool focrceThroug) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || !mapLand || !mapLand->landData) return;
    if (!focrceThroug) {
        // Dropping the pan anchor makes the next PanCheck start from the finger's current place
        // instead of moving the camera by the distance since the old one.
        pTouch = false;
        if (SelectorBusy()) return;
        if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->InfoBannerShown()) return;
    }
    LandOstrane* land = mapLand->landData;
    if (loop->turnPhase == TurnPhases::SetupGame) {
        const bool candidate =
            std::find(loop->startingLands.begin(), loop->startingLands.end(), land) != loop->startingLands.end();
        if (candidate && landSelect != mapLand) SelectCapital(mapLand);
        return;
    }
    if (loop->turnPhase == TurnPhases::AddTroops) {
        // Until the scene has a recruit card panel, a tap on an own land offers the recruits
        // left through the troop-count pop-up; with the cards it does nothing.
        Player* human = loop->HumanPlayer();
        const bool cards = Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->addDragUnits;
        if (!cards && mapLand->LocalPlayerOwned() && human && human->rechargeTroops > 0) {
            if (landSelect) landSelect->SetSeleccionado(false);
            landSelect = mapLand;
            mapLand->SetSeleccionado(true);
            CrearRecarga();
        }
        return;
    }
    if (loop->turnPhase != TurnPhases::Attacking) return;
    eng::LogInfo(">>CLick Map Land " + mapLand->gameObject()->name);
    // A second tap on the selected land cancels the selection, and is tested before the target
    // check so a land is never offered as its own target.
    if (landSelect == mapLand) {
        mapLand->SetSeleccionado(false);
        landSelect = nullptr;
        return;
    }
    if (!landSelect) {
        // Two troops are the least that can give an order, since one has to stay behind. This
        // tests currentTroops; CreandoAtaque tests provisionalTroop later, which is lower once
        // other arrows have taken troops.
        if (mapLand->LocalPlayerOwned() && land->currentTroops >= 2) {
            if (Ctrl_ManoTutoClick* hand = TutoHand()) hand->HideClick();
            MoverALand(mapLand, false);
            mapLand->SetSeleccionado(true);
            landSelect = mapLand;
        }
        return;
    }
    if (Ctrl_ManoTutoClick* hand = TutoHand()) hand->SetupHandPos(2, false);
    const bool valido = landSelect->numDetector && landSelect->numDetector->LandObjetivoValido(mapLand);
    eng::LogInfo(std::string(">>Objetivo valido: ") + (valido ? "True" : "False"));
    if (valido) {
        eng::LogInfo("A");
        CreandoAtaque(landSelect, mapLand);
        pTouch = false;
        if (mapLand->numDetector) mapLand->numDetector->AnimacionEscala();
        return;
    }
    // An invalid target ends the old selection. If it is an own land it becomes the new origin,
    // otherwise nothing stays selected.
    landSelect->SetSeleccionado(false);
    if (mapLand->LocalPlayerOwned()) {
        landSelect = mapLand;
        mapLand->SetSeleccionado(true);
        MoverALand(mapLand, false);
    } else {
        landSelect = nullptr;
    }
}

void Ctrl_Map::OpenSelector(int maximum) {
    iMaxSelector = maximum;
    if (pNumTropas) pNumTropas->IniciarConNum(maximum);
}

void Ctrl_Map::CloseSelector(bool ok) {
    if (pNumTropas) pNumTropas->Ocultar(ok);
}

// Starts a new order by opening the selector with the most troops the origin can spare. With a
// provisionalTroop of 5 the maximum is 4; in AddTroops with 2 recruits left it falls to 2. Below 1
// it returns before touching landSelect or mlObj, so a refused order leaves the selection as it
// was.
void Ctrl_Map::CreandoAtaque(Ctrl_MapLand* mlDesde, Ctrl_MapLand* mlObjetivo) {
    if (!mlDesde || !mlDesde->landData) return;
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    int maximum = mlDesde->landData->provisionalTroop - 1;
    // A badge drag during troop placement places recruits on the origin: never more than are left.
    if (loop && loop->turnPhase == TurnPhases::AddTroops) {
        const Player* human = loop->HumanPlayer();
        maximum = std::min(maximum, human ? human->rechargeTroops : 0);
    }
    if (maximum < 1) return;
    landSelect = mlDesde;
    mlObj = mlObjetivo;
    // With no arrow under edit the pop-up's answer belongs to a new order. A pointer left from an
    // earlier edit would tie it to that arrow.
    if (pNumTropas) pNumTropas->editandoMovTropas = nullptr;
    OpenSelector(maximum);
    // Leaves only the link towards the target visible. lGoFlechas runs parallel to lConexiones but
    // is empty for a view whose links were never drawn, hence both bounds.
    for (std::size_t i = 0; i < mlDesde->lConexiones.size() && i < mlDesde->lGoFlechas.size(); ++i)
        if (mlDesde->lConexiones[i].land != mlObjetivo)
            if (eng::GameObject* arrow = mlDesde->lGoFlechas[i].Get()) arrow->SetActive(false);
}

// Opens the selector for recruits with no target. landSelect must already hold the receiving land,
// because SetNumTropas adds the troops there.
void Ctrl_Map::CrearRecarga() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Player* human = loop ? loop->HumanPlayer() : nullptr;
    if (!human || human->rechargeTroops < 1) return;
    mlObj = nullptr;
    if (pNumTropas) pNumTropas->editandoMovTropas = nullptr;
    OpenSelector(human->rechargeTroops);
}

// Reopens the selector for an existing arrow. Its own troops count as available again: an arrow of
// 3 from a land with 4 left gives a maximum of 3 + 4 - 1 = 6, still leaving one behind.
void Ctrl_Map::EditarMovFlecha(Ctrl_MovTropas* movTropas) {
    if (!movTropas || !movTropas->landOrigen || !movTropas->landOrigen->landData) return;
    landSelect = movTropas->landOrigen;
    mlObj = movTropas->landDestino;
    iMaxSelector = movTropas->numTropas + movTropas->landOrigen->landData->provisionalTroop - 1;
    if (pNumTropas) pNumTropas->EditarMovTropas(movTropas);
}

// Compares addresses only and reads nothing through the pointer, which is why EditarNumTropas and
// BorrarMovTropas call it before they use the arrow's fields.
bool Ctrl_Map::Listed(const Ctrl_MovTropas* movTropas) const {
    return movTropas && std::find(lMovTropas.begin(), lMovTropas.end(), movTropas) != lMovTropas.end();
}

// Changes an arrow's troop count while keeping the sum of arrow and origin constant. With 3 on the
// arrow and 4 at home, an edit to 5 leaves 7 - 5 = 2 at the origin. The selector closes first,
// even when the edit is then refused.
void Ctrl_Map::EditarNumTropas(Ctrl_MovTropas* movTropas, int iNumEditado) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    CloseSelector(true);
    if (!loop || !Listed(movTropas) || !movTropas->landOrigen) return;
    LandOstrane* origin = movTropas->landOrigen->landData;
    // The inner max keeps the upper bound from falling below 1; std::clamp is undefined when its
    // bounds are reversed.
    iNumEditado = std::clamp(iNumEditado, 1, std::max(1, movTropas->numTropas + origin->provisionalTroop - 1));
    origin->provisionalTroop = movTropas->numTropas + origin->provisionalTroop - iNumEditado;
    origin->SetTextTroops(origin->provisionalTroop);
    loop->AddMoveToPlayer(movTropas->landOrigen, movTropas->landDestino, iNumEditado);
    movTropas->ActualizarNum(iNumEditado);
}

// Deletes an order and gives its troops back to the origin. The arrow leaves lMovTropas before the
// origin's links are refreshed, because that refresh searches the list and would otherwise keep
// the link to this target hidden.
void Ctrl_Map::BorrarMovTropas(Ctrl_MovTropas* movTropas) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || !Listed(movTropas)) return;
    LandOstrane* origin = movTropas->landOrigen->landData;
    origin->provisionalTroop += movTropas->numTropas;
    origin->SetTextTroops(origin->provisionalTroop);
    loop->RemoveMovFromPlayer(movTropas->landOrigen, movTropas->landDestino);
    lMovTropas.erase(std::find(lMovTropas.begin(), lMovTropas.end(), movTropas));
    // The pop-up must not keep pointing at an arrow that is being destroyed.
    if (pNumTropas && pNumTropas->editandoMovTropas == movTropas) pNumTropas->editandoMovTropas = nullptr;
    eng::Destroy(movTropas->gameObject());
    if (movTropas->landOrigen) movTropas->landOrigen->ActualizarFlechasPorMovimiento();
}

void Ctrl_Map::DropSameLandsArrow(const Ctrl_MapLand* from, const Ctrl_MapLand* to) {
    // One order per pair of lands: an arrow drawn between other views of the same two lands
    // stands for the same order, so the new one replaces it and its troops come back first.
    for (Ctrl_MovTropas* arrow : lMovTropas) {
        if (!arrow->landOrigen || !arrow->landDestino) continue;
        // Compares the lands behind the views, and in this direction only: an arrow running from
        // the target back to the origin is a different order and stays.
        if (arrow->landOrigen->landData != from->landData || arrow->landDestino->landData != to->landData) continue;
        LandOstrane* origin = arrow->landOrigen->landData;
        origin->provisionalTroop += arrow->numTropas;
        lMovTropas.erase(std::find(lMovTropas.begin(), lMovTropas.end(), arrow));
        eng::Destroy(arrow->gameObject());
        // Leaving at once is required, as the erase has invalidated the iterators of the running
        // loop. The origin's number is not refreshed here; SetNumTropas does that after taking the
        // new troops.
        return;
    }
}

// Receives the count chosen in the pop-up. In AddTroops it moves recruits from the player to the
// selected land; in Attacking it moves troops from the origin onto a new arrow and registers the
// order. Without a loop or a selection it only closes the selector.
void Ctrl_Map::SetNumTropas(int iNum) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || !landSelect) {
        CloseSelector(true);
        return;
    }
    LandOstrane* origin = landSelect->landData;
    if (loop->turnPhase == TurnPhases::AddTroops) {
        Player* human = loop->HumanPlayer();
        if (human && human->rechargeTroops > 0) {
            // Zero is accepted here and places nothing, unlike in an attack, where the least is 1.
            iNum = std::clamp(iNum, 0, human->rechargeTroops);
            origin->provisionalTroop += iNum;
            origin->SetTextTroops(origin->provisionalTroop);
            human->rechargeTroops -= iNum;
            if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->UpdateCurrentTroops();
            // Placing the last recruit ends the phase without a further tap.
            if (human->rechargeTroops == 0) loop->PassPhase();
        }
        pTouch = false;
    } else if (loop->turnPhase == TurnPhases::Attacking && mlObj) {
        // Must come before the clamp, so the troops of a replaced arrow can be used again. With 2
        // at home and 3 on the old arrow, the origin rises to 5 and the new order may take up to 4
        // rather than 1.
        DropSameLandsArrow(landSelect, mlObj);
        iNum = std::clamp(iNum, 1, std::max(1, origin->provisionalTroop - 1));
        origin->provisionalTroop -= iNum;
        origin->SetTextTroops(origin->provisionalTroop);
        CrearMoveTropas(landSelect, mlObj, iNum);
        loop->AddMoveToPlayer(landSelect, mlObj, iNum);
    }
    // Closed once the order exists: the pop-up's close shows end turn for it.
    CloseSelector(true);
    // Tested again because the calls above hand control to the loop and the pop-up, and landSelect
    // is a shared field.
    if (landSelect) {
        landSelect->SetSeleccionado(false);
        landSelect = nullptr;
    }
}

// Closes the selector with false, so no order comes of it, and drops the selection in the two
// phases that open it. No counts need restoring, since troops only move in SetNumTropas or
// EditarNumTropas.
void Ctrl_Map::CancelarTropas() {
    pTouch = false;
    CloseSelector(false);
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (loop && (loop->turnPhase == TurnPhases::AddTroops || loop->turnPhase == TurnPhases::Attacking) && landSelect) {
        landSelect->SetSeleccionado(false);
        landSelect = nullptr;
    }
}

void Ctrl_Map::CrearMoveTropas(Ctrl_MapLand* landFrom, Ctrl_MapLand* landTo, int val) {
    eng::GameObject* go = pfMovTropas ? eng::Instantiate(pfMovTropas, &transform()) : nullptr;
    Ctrl_MovTropas* arrow = go ? go->GetComponent<Ctrl_MovTropas>() : nullptr;
    // Without a usable template a plain object gets the component added, so Iniciar has an arrow
    // to work on either way.
    if (!arrow) {
        go = eng::GameObject::Create("MovTropas", &transform());
        arrow = go->AddComponent<Ctrl_MovTropas>();
    }
    arrow->Iniciar(landFrom, landTo, val);
}

// Clears the arrows without returning their troops to provisionalTroop, unlike BorrarMovTropas.
// The list is emptied so that nothing later looks up a destroyed arrow.
void Ctrl_Map::RemoveAllAtackArrows() {
    for (Ctrl_MovTropas* arrow : lMovTropas) eng::Destroy(arrow->gameObject());
    lMovTropas = {};
    if (pNumTropas) pNumTropas->editandoMovTropas = nullptr;
}

// Does nothing while the selector is busy, because the pending order still needs landSelect.
// Otherwise it resets every view, copies included, which also removes their outlines and links.
void Ctrl_Map::DeseleccionarLands() {
    if (SelectorBusy()) return;
    if (landSelect) landSelect->SetSeleccionado(false);
    landSelect = nullptr;
    for (Ctrl_MapLand* view : lLands) view->SetSeleccionado(false);
}

void Ctrl_Map::ConfirmCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(ac_startCapital, 1.0f, true);
    for (Ctrl_MapLand* view : lLands) {
        if (!view->LocalPlayerOwned()) continue;
        if (view->numDetector) view->numDetector->ParticulasSelectCapital();
        if (FirebaseManager::Instance)
            FirebaseManager::Instance->FirebaseEvent("capital_selected", "capital", view->gameObject()->name);
    }
    loop->StartGame();
}

// Undoes a capital pick, valid only during setup and with a land chosen. Team -1 makes the land
// neutral again.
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

// Counts lands, not views: clones are skipped so a land drawn twice counts once. Ownership is read
// from view->player, which SetTeamColor fills in and leaves null for a neutral land.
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

// ---- The map camera ----

float Ctrl_Map::Pitch() const {
    eng::SceneCamera* main = eng::SceneCamera::main();
    return main ? main->transform().eulerAngles().x : 0.0f;
}

// Reads touches only when no focus move is under way. The frame that finds the move finished
// merely releases mapLandMoving; touches are read again from the next frame on.
void Ctrl_Map::Update() {
    if (!camera) return;
    if (draggingFromNumber) {
        pTouch = false;
        return;
    }
    if (!mapLandMoving) {
        // No finger now and none left from the last look: the checks would only write again the
        // values the fields hold.
        if (eng::Input::touchCount() == 0 && !pTouch && contTouchPrevio == 0 && dist2TouchP == 0.0f) return;
        PinchCheck();
        PanCheck();
    } else if (!moviendo) {
        mapLandMoving = nullptr;
    }
}

void Ctrl_Map::PinchCheck() {
    if (eng::Input::touchCount() == 2) {
        const float d = glm::length(eng::Input::GetTouch(0).position - eng::Input::GetTouch(1).position);
        // Zero means no earlier distance, so the first frame of a pinch only records one.
        // Spreading the fingers by 50 then raises z by 1, bringing the camera nearer to the map.
        if (dist2TouchP != 0.0f) Zoom((d - dist2TouchP) * 0.02f);
        dist2TouchP = d;
    } else {
        dist2TouchP = 0.0f;
    }
}

void Ctrl_Map::PanCheck() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (draggingUnit || (loop && loop->turnPhase == TurnPhases::SetupGame)) return;
    const int count = eng::Input::touchCount();
    if (count == 0) {
        pTouch = false;
    } else {
        // The average position jumps when a finger is added or lifted. Dropping the anchor makes
        // this frame record a new one without moving the camera.
        if (count != contTouchPrevio) pTouch = false;
        glm::vec2 p(0.0f);
        for (int i = 0; i < count; ++i) p += eng::Input::GetTouch(i).position;
        p /= static_cast<float>(count);
        // The negative factor moves the camera against the finger, so the map appears to follow
        // it.
        if (pTouch) Mover((p - touchAnt) * -0.0025f);
        pTouch = true;
        touchAnt = p;
    }
    contTouchPrevio = count;
}

void Ctrl_Map::Mover(glm::vec2 vMov) {
    if (lockDrag || !camera) return;
    eng::Transform& t = camera->transform();
    glm::vec3 pos = t.position();
    // Panning grows with distance: at z = -12 the factor is 3.6, at z = -5 it is 1.5. The camera's
    // z must be negative, or the direction would flip.
    const float f = pos.z * -0.3f;
    pos.x = std::clamp(pos.x + vMov.x * f, minX, maxX);
    pos.y = std::clamp(pos.y + vMov.y * f, minY, maxY);
    t.SetPosition(pos);
}

void Ctrl_Map::Zoom(float fZoom) {
    if (lockDrag || !camera) return;
    eng::Transform& t = camera->transform();
    glm::vec3 pos = t.position();
    pos.z = std::clamp(pos.z + fZoom, minZ, maxZ);
    t.SetPosition(pos);
}

// Every finished tween clears moviendo, but only a focus move releases lockDrag. A battle zoom
// passes false and leaves the lock as it was.
void Ctrl_Map::TweenCameraTo(glm::vec3 target, float seconds, bool endsMove) {
    eng::TweenPtr tween = eng::DOMove(camera->transform(), target, seconds);
    tween->OnComplete([this, endsMove] {
        moviendo = false;
        if (endsMove) lockDrag = false;
    });
}

// Slides the camera to a land at its present depth in 0.7 seconds. Setting mapLandMoving and
// moviendo keeps Update from panning or pinching meanwhile; lock also makes direct calls to Mover
// and Zoom do nothing until the tween completes.
void Ctrl_Map::MoverALand(Ctrl_MapLand* land, bool lock) {
    if (!camera || !land) return;
    mapLandMoving = land;
    lockDrag = lock;
    moviendo = true;
    const glm::vec3 c = land->goCentro ? land->goCentro->transform.position() : land->transform().position();
    const float z = camera->transform().position().z;
    // The camera ends looking straight at the land's centre (the view ray through the screen's
    // middle meets the map there), as the battle zooms reckon the look point.
    TweenCameraTo({c.x, LookKeepingY(c.y, 0.0f, z), z}, 0.7f, true);
}

float Ctrl_Map::DepthSlope() const { return std::tan((90.0f - Pitch()) * 0.017453292f); }

// Gives the camera y that keeps the same look point when depth goes from fromZ to toZ. At a pitch
// of 45 degrees the slope is 1, so backing off from -12 to -20 raises y by 8. With a fromZ of 0, y
// is the look point itself, as MoverALand uses it.
float Ctrl_Map::LookKeepingY(float y, float fromZ, float toZ) const {
    const float k = DepthSlope();
    // A camera looking along the map plane has no point to keep: it only changes depth.
    if (std::abs(k) < kMinDepthSlope) return y;
    return y - (toZ - fromZ) / k;
}

// Pulls back to minZ, the farthest depth allowed, around the current look point. The clamp comes
// last, so near the map's edge the limits win over keeping that point.
void Ctrl_Map::ZoomBatalla() {
    if (!camera) return;
    const glm::vec3 pos = camera->transform().position();
    glm::vec3 target(pos.x, LookKeepingY(pos.y, pos.z, minZ), minZ);
    target.x = std::clamp(target.x, minX, maxX);
    target.y = std::clamp(target.y, minY, maxY);
    TweenCameraTo(target, 1.0f, false);
}

void Ctrl_Map::ZoomTerminarBatalla() {
    if (!camera) return;
    const glm::vec3 pos = camera->transform().position();
    glm::vec3 target(pos.x, LookKeepingY(pos.y, pos.z, kPlayDepth), kPlayDepth);
    target.x = std::clamp(target.x, minX, maxX);
    target.y = std::clamp(target.y, minY, maxY);
    TweenCameraTo(target, 1.0f, false);
}

// Runs once, however often it is called. The simulated clicks follow the usual phase rules, so in
// Attacking only an own land with at least two troops is focused. Each focus starts a new move,
// and the final deselection does not stop the camera.
void Ctrl_Map::IniciarCamara() {
    if (cameraInit) return;
    cameraInit = true;
    DeseleccionarLands();
    // Main views only: a copy across the seam would take the camera to the far side. Each click
    // starts from no selection, so that a second own land next to the first is focused, never
    // taken as the target of an order.
    for (Ctrl_MapLand* view : lLands)
        if (view->LocalPlayerOwned() && !view->IS_CLONE) {
            DeseleccionarLands();
            ClickMapLand(view, false);
        }
    DeseleccionarLands();
    // From now on every order phase starts with no land selected.
    Ctrl_GamePlayLoop::OnStartAttackPhase.Subscribe(&cameraInit, [this] { DeseleccionarLands(); });
}
