/*
 * Shows one land on the map and passes presses on it to Ctrl_Map. A land may have several views:
 * the main one takes its LandOstrane from its own object, and clones are flagged by IS_CLONE.
 * SetTeamColor copies the owner from landData into player, the fills and the decorations, and
 * SetSeleccionado then uses that player for the outline colour, so ownership has to be updated
 * before selection. Link arrows exist for a selected view in the attack phase and are hidden where
 * an order already joins the two views.
 */
#include "match/map/Ctrl_MapLand.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/input/Physics.h"
#include "engine/scene/OutlineRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextMesh.h"
#include "match/map/Ctrl_AssetTerritorio.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a loop the phase reads as None, so a view can be selected or reset before the match
// rules exist.
TurnPhases CurrentPhase() {
    return Ctrl_GamePlayLoop::Instance ? Ctrl_GamePlayLoop::Instance->turnPhase : TurnPhases::None;
}

glm::vec3 CentreOf(const Ctrl_MapLand* view) {
    return view->goCentro ? view->goCentro->transform.position() : view->transform().position();
}

}  // namespace

// A clone keeps the landData it was given. A main view replaces its own only when a LandOstrane
// sits on the same object.
void Ctrl_MapLand::Awake() {
    if (!IS_CLONE)
        if (auto* own = GetComponent<LandOstrane>()) landData = own;
}

void Ctrl_MapLand::Start() {
    for (eng::GameObject* polygon : lGoPoligonos) polygon->SetActive(true);
    // No owner has the id -2, and -1 already means neutral, so this forces the next call past the
    // unchanged-owner test and paints even a neutral land once.
    shownOwner_ = -2;
    SetTeamColor(landData ? landData->currentTeamId : -1);
    SetSeleccionado(false);
    // During the capital choice the candidates wear the capital-coloured target marker.
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (loop && landData && !IS_CLONE && loop->turnPhase == TurnPhases::SetupGame &&
        std::find(loop->startingLands.begin(), loop->startingLands.end(), landData) != loop->startingLands.end())
        SetObjetivoAct(true, true);
    if (GameManager::Instance) GameManager::Instance->Transicion(false);
}

void Ctrl_MapLand::SetNum(int num) {
    if (numDetector) numDetector->SetNum(num);
}

// Ignores its argument and reads the owner from landData, so currentTeamId must be set before the
// call. A neutral owner, or one beyond the seat list, leaves player null and switches the fills
// off.
void Ctrl_MapLand::SetTeamColor(int /*team*/) {
    const int owner = landData ? landData->currentTeamId : -1;
    // The count animation sets the same owner again every frame: nothing to recolour then.
    if (owner == shownOwner_) return;
    shownOwner_ = owner;
    player = nullptr;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (owner >= 0 && map && owner < static_cast<int>(map->lPlayers.size()))
        player = map->lPlayers[static_cast<std::size_t>(owner)];
    for (eng::GameObject* polygon : lGoPoligonos) {
        auto* fill = polygon->GetComponent<eng::MeshRenderer>();
        if (!fill) continue;
        // The material list is checked separately from the seats because it is a second list that
        // must also reach this index.
        const bool owned = player && map && owner < static_cast<int>(map->lMaterialPlayers.size());
        fill->SetEnabled(owned);
        if (owned) fill->materials.main() = map->lMaterialPlayers[static_cast<std::size_t>(owner)];
    }
    if (numDetector) numDetector->ShowOwnerLook(player);
    if (map) UpdateDecorations();
}

void Ctrl_MapLand::AddDecoration(Ctrl_AssetTerritorio* decoration) { decorations_.emplace_back(decoration); }

// Only this view's decorations can show another owner now: a land changes owner through
// LandOstrane::SetTeam, which recolours every view of it.
void Ctrl_MapLand::UpdateDecorations() {
    for (const auto& decoration : decorations_)
        if (Ctrl_AssetTerritorio* alive = decoration.Get()) alive->Actualizar(false);
}

// A view without land data counts as neutral here and as not owned in LocalPlayerOwned.
bool Ctrl_MapLand::Neutral() const { return !landData || landData->currentTeamId == -1; }

bool Ctrl_MapLand::LocalPlayerOwned() const {
    return landData && Ctrl_GamePlayLoop::Instance &&
           landData->currentTeamId == Ctrl_GamePlayLoop::Instance->currentHumanPlayerId;
}

// Switches the outline, links and target mark together. Links are drawn only in the attack phase,
// while deselecting removes them in any phase. The click sound and the scale animation belong to
// selecting alone, so resetting all views stays silent.
void Ctrl_MapLand::SetSeleccionado(bool seleccionado) {
    seleccionado_ = seleccionado;
    const bool ordering = CurrentPhase() == TurnPhases::Attacking;
    if (seleccionado && ordering) CrearFlechasConexiones();   // a deselected view drops them below
    // A neutral land has no player to lend a colour, so its border is white.
    const eng::Color border = player ? player->colorBordes : eng::Color::White();
    for (eng::OutlineRenderer* outline : lContornos) {
        outline->gameObject()->SetActive(seleccionado);
        if (seleccionado) outline->SetAllSegments(true, border);
    }
    SetObjetivoAct(false, false);
    if (!seleccionado) {
        BorrarConexiones();
        return;
    }
    if (Ctrl_Map::Instance && AudioManager::Instance)
        AudioManager::Instance->PlaySound(Ctrl_Map::Instance->ac_selecLand, 1.0f, true);
    if (numDetector) numDetector->AnimacionEscala();
}

void Ctrl_MapLand::SetObjetivoAct(bool objetivo, bool colorCapital) {
    objetivo_ = objetivo;
    objetivoCapital_ = colorCapital;
    if (numDetector) numDetector->ShowTargetMark(objetivo, colorCapital);
}

void Ctrl_MapLand::ShowCapitalPlayer(Player* p) {
    if (numDetector) numDetector->ShowCapitalPlayer(p);
}

void Ctrl_MapLand::HideCapital() {
    if (numDetector) numDetector->HideCapital();
}

// True for an order in either direction: one arrow from A to B hides A's link to B and also B's
// link to A.
bool Ctrl_MapLand::AlreadyExistsMovementToLand(const Ctrl_MapLand* landObj) const {
    if (!Ctrl_Map::Instance) return false;
    for (const Ctrl_MovTropas* arrow : Ctrl_Map::Instance->lMovTropas)
        if ((arrow->landOrigen == this && arrow->landDestino == landObj) ||
            (arrow->landOrigen == landObj && arrow->landDestino == this))
            return true;
    return false;
}

// Rebuilds the links from scratch: old objects are destroyed while their handles are still listed,
// then the list is emptied and refilled in the order of lConexiones. That shared order lets other
// code find a link's target by index.
void Ctrl_MapLand::CrearFlechasConexiones() {
    BorrarConexiones();
    lGoFlechas.clear();
    for (const Conexion& link : lConexiones) CrearFlechaALand(link.land);
    ActualizarFlechasPorMovimiento();
}

void Ctrl_MapLand::CrearFlechaALand(Ctrl_MapLand* landObj) {
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!map || !map->pfParConexion || !landObj) return;
    eng::GameObject* arrow = eng::Instantiate(map->pfParConexion, &transform());
    if (!arrow) return;
    // Starts half a unit towards negative z, the side the map camera is on, so the line lies in
    // front of the land.
    const glm::vec3 from =
        (numDetector ? numDetector->transform().position() : transform().position()) + glm::vec3(0.0f, 0.0f, -0.5f);
    const glm::vec3 centre = CentreOf(landObj);
    arrow->transform.SetPosition(from);
    arrow->name = ">" + landObj->gameObject()->name;
    lGoFlechas.push_back(arrow);
    arrow->SetActive(true);
    // The stream stops a little before the neighbour's centre.
    if (auto* line = arrow->GetComponent<eng::LineRenderer>()) {
        const glm::vec3 to(centre.x, centre.y, from.z);
        const glm::vec3 way = to - from;
        const float length = glm::length(way);
        // Cuts 0.3 off the end: a line of length 3 is scaled by 0.9 and ends at 2.7. At 0.6 or
        // less it runs the whole way, which keeps short links visible and avoids dividing by zero
        // when both points coincide.
        const glm::vec3 end = length > 0.6f ? from + way * ((length - 0.3f) / length) : to;
        line->useWorldSpace = true;
        line->positions = {from, end};
    }
}

// Shows the links without an order and hides the rest. It works on whatever links exist, so it can
// be called on a view that has none drawn, as Ctrl_Map does after deleting an arrow.
void Ctrl_MapLand::ActualizarFlechasPorMovimiento() {
    for (std::size_t i = 0; i < lGoFlechas.size() && i < lConexiones.size(); ++i)
        if (eng::GameObject* arrow = lGoFlechas[i].Get())
            arrow->SetActive(!AlreadyExistsMovementToLand(lConexiones[i].land));
}

// Leaves the handles in lGoFlechas; code that walks the list tests Get() before using an entry,
// and CrearFlechasConexiones empties it before the next build.
void Ctrl_MapLand::BorrarConexiones() {
    for (const auto& arrow : lGoFlechas)
        if (eng::GameObject* go = arrow.Get()) eng::Destroy(go);
}

// Counts presses that are less than kDoubleTapWindow old, each one taken off again by its own
// delayed call. The second press inside the window clicks the land; a third does not, since the
// test is for exactly 2. During setup this is how a press reaches ClickMapLand, because
// OnPointerUp ignores that phase.
void Ctrl_MapLand::OnPointerDown(eng::PointerEventData& e) {
    v3ClickIni = {e.position.x, e.position.y, 0.0f};
    eng::LogInfo("click ->" + gameObject()->name);
    ++taps;
    if (taps == 2 && Ctrl_Map::Instance && Ctrl_Map::Instance->DraggingMap())
        Ctrl_Map::Instance->ClickMapLand(this, false);
    Invoke([this] { --taps; }, kDoubleTapWindow);
}

// Counts as a tap only if the pointer ended within kTapDistance of where it went down, so dragging
// the map does not select the land under the finger.
void Ctrl_MapLand::OnPointerUp(eng::PointerEventData& e) {
    const float d = glm::length(glm::vec2(v3ClickIni) - e.position);
    eng::LogInfo("release " + gameObject()->name + " " + std::to_string(d));
    if (d < kTapDistance && CurrentPhase() != TurnPhases::SetupGame && Ctrl_Map::Instance)
        Ctrl_Map::Instance->ClickMapLand(this, false);
}

// Fills the references from the object's children. goCentro keeps its value if there is no sprite,
// and then CentreOf falls back to the view's own position when it is null. The polygon list is
// replaced, not extended, so repeated calls add no duplicates.
void Ctrl_MapLand::ObtenerReferencias() {
    eng::LogInfo("ObtenerReferencias--");
    txtNum = gameObject()->GetComponentInChildren<eng::TextMesh>(true);
    if (auto* sprite = gameObject()->GetComponentInChildren<eng::SpriteRenderer>(true)) goCentro = sprite->gameObject();
    lGoPoligonos = {};
    for (eng::MeshCollider* area : gameObject()->GetComponentsInChildren<eng::MeshCollider>(true))
        lGoPoligonos.push_back(area->gameObject());
}
