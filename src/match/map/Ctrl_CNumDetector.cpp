/*
 * Keeps a land's badge in step with its troop count and owner, and turns a drag from the badge
 * into an order. SetNum compares the wanted look with what the drawn parts hold, rewrites them on
 * a difference and plays the pop only for a new number. The pointer handlers share the dragging
 * flag and the last pointer position: a press goes to the land view, a drag draws the line, and
 * the release either passes on as a tap or tests the land under the pointer before asking the map
 * for an attack.
 */
#include "match/map/Ctrl_CNumDetector.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Tween.h"
#include "engine/anim/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/input/Physics.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/SceneCamera.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextMesh.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "shell/Avatar.h"

#include <cstring>
#include <optional>
#include <string>

void Ctrl_CNumDetector::Awake() {
    if (!mapLand) mapLand = gameObject()->GetComponentInParent<Ctrl_MapLand>();
    // The placed colour must be saved before the first SetNum, which may paint the background
    // white for an owner.
    if (srFondo) colorFondoIni = srFondo->color;
}

// A new owner with the same number rewrites the look without a pop. A neutral land passes a null
// owner, which selects the neutral look.
void Ctrl_CNumDetector::SetNum(int num) {
    const bool changed = num != shownNumber_;
    const Player* owner = mapLand && !mapLand->Neutral() ? mapLand->player : nullptr;
    // The count animation shows the same number on most frames: nothing to write then.
    if (!changed && !shownDigits_.empty() && LooksShown(owner)) return;
    // The empty test covers a first call with -1, which equals the initial shownNumber_ and would
    // otherwise leave the texts without digits.
    if (changed || shownDigits_.empty()) shownDigits_ = std::to_string(num);
    shownNumber_ = num;
    for (eng::TextMesh* text : lTxts) text->SetText(shownDigits_);
    if (goNeutral) goNeutral->SetActive(true);
    if (goPlayer) goPlayer->SetActive(false);
    ShowOwnerLook(owner);
    if (changed) AnimacionEscala();
}

namespace {

bool SameColour(const eng::Color& a, const eng::Color& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Reads the drawn parts themselves, so a colour or switch changed from elsewhere is noticed and
// rewritten. Anything new that SetNum writes needs a matching test here, or the early return will
// skip it.
bool Ctrl_CNumDetector::LooksShown(const Player* owner) const {
    const eng::Color textColour = owner ? owner->color : eng::Color::White();
    for (const eng::TextMesh* text : lTxts)
        if (text->text != shownDigits_ || !SameColour(text->color, textColour)) return false;
    if (goNeutral && !goNeutral->activeSelf()) return false;
    if (goPlayer && goPlayer->activeSelf()) return false;
    if (srFondo && !SameColour(srFondo->color, owner ? eng::Color::White() : colorFondoIni)) return false;
    if (srCapital) {
        const bool capital = CapitalShown();
        if (srCapital->gameObject()->activeSelf() != capital) return false;
        if (capital && mapLand->player && !SameColour(srCapital->color, mapLand->player->colorBordes)) return false;
    }
    return true;
}

// A true result also guarantees that mapLand is set, which lets callers use it without another
// null test.
bool Ctrl_CNumDetector::CapitalShown() const {
    return mapLand && mapLand->landData && mapLand->landData->isCapital && !mapLand->Neutral();
}

void Ctrl_CNumDetector::ShowOwnerLook(const Player* owner) {
    if (srFondo) srFondo->color = owner ? eng::Color::White() : colorFondoIni;
    for (eng::TextMesh* text : lTxts) text->color = owner ? owner->color : eng::Color::White();
    ShowCapitalMark();
}

void Ctrl_CNumDetector::ShowCapitalMark() {
    if (!srCapital) return;
    const bool capital = CapitalShown();
    srCapital->gameObject()->SetActive(capital);
    if (capital && mapLand->player) srCapital->color = mapLand->player->colorBordes;
}

void Ctrl_CNumDetector::ShowTargetMark(bool on, bool capitalColour) {
    if (!srFlechaObjAct) return;
    srFlechaObjAct->gameObject()->SetActive(on);
    const Ctrl_Map* map = Ctrl_Map::Instance;
    srFlechaObjAct->color = capitalColour && map ? map->colorCapital : eng::Color::White();
}

// The target must exist, have no order from this land yet and be linked to it, and this land needs
// at least 2 provisional troops. The log line covers the first tests only; a target without a link
// is refused silently.
bool Ctrl_CNumDetector::LandObjetivoValido(const Ctrl_MapLand* lObj) const {
    const bool none = lObj == nullptr;
    const bool few = !mapLand || !mapLand->landData || mapLand->landData->provisionalTroop < 2;
    const bool joined = mapLand && lObj && mapLand->AlreadyExistsMovementToLand(lObj);
    if (none || few || joined) {
        auto tf = [](bool b) { return b ? std::string("True") : std::string("False"); };
        eng::LogInfo("--FALSE RAZON 1 <" + tf(none) + "> <" + tf(few) + "> <" + tf(joined) + ">");
        return false;
    }
    for (const auto& link : mapLand->lConexiones)
        if (link.land == lObj) return true;
    return false;
}

// Null only forgets the player and leaves the drawn avatar as it is; HideCapital is what switches
// it off.
void Ctrl_CNumDetector::ShowCapitalPlayer(Player* p) {
    capitalPlayer_ = p;
    if (!p) return;
    if (startingCapitalPlayer) startingCapitalPlayer->SetActive(true);
    if (playerSprite && p->avatar) playerSprite->sprite = p->avatar->img;
    if (borderSprite) borderSprite->color = p->colorBordes;
    if (bgSprite) bgSprite->color = p->colorBgIcono;
}

void Ctrl_CNumDetector::HideCapital() {
    capitalPlayer_ = nullptr;
    if (startingCapitalPlayer) startingCapitalPlayer->SetActive(false);
    ShowCapitalMark();
}

void Ctrl_CNumDetector::AnimacionEscala() {
    ++pops_;
    if (!goNeutral) return;
    eng::Transform& body = goNeutral->transform;
    // Whatever else moves the body stops; a swell still running starts over from the new size.
    const bool swelling = popTween_ && popTween_->IsActive() && !popTween_->IsComplete();
    eng::TweenManager::Kill(goNeutral, false, swelling ? popTween_.get() : nullptr);
    // The size is set before the tween starts or restarts, so the body shrinks from 1.3 back to 1
    // in a quarter of a second. OutBack carries it slightly past 1 before it settles.
    body.SetLocalScale(glm::vec3(1.3f));
    if (swelling) {
        popTween_->Restart();
        return;
    }
    popTween_ = eng::DOScale(body, 1.0f, 0.25f);
    popTween_->SetEase(eng::Ease::OutBack);
}

void Ctrl_CNumDetector::ParticulasSelectCapital() {
    if (!goPartSelectCapital) return;
    goPartSelectCapital->SetActive(true);
    // The local copy ties the delayed call to the object switched on here, even if the field is
    // pointed elsewhere in the meantime.
    eng::GameObject* particles = goPartSelectCapital;
    Invoke([particles] { particles->SetActive(false); }, 2.0f);
}

// ---- The badge drag ----

void Ctrl_CNumDetector::OnPointerDown(eng::PointerEventData& e) {
    pointer_ = e.position;
    if (mapLand) mapLand->OnPointerDown(e);
}

void Ctrl_CNumDetector::OnDrag(eng::PointerEventData& e) {
    pointer_ = e.position;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (map) map->draggingFromNumber = true;
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    const bool ordering =
        loop && (loop->turnPhase == TurnPhases::AddTroops || loop->turnPhase == TurnPhases::Attacking);
    // A drag turns into an order only on the local player's land during the two ordering phases.
    // The flag makes the selection happen once, while later drag events just move the line.
    if (!dragging && mapLand && mapLand->LocalPlayerOwned() && ordering) {
        dragging = true;
        mapLand->SetSeleccionado(true);
    }
    if (dragging) FollowFinger(e.position);
}

void Ctrl_CNumDetector::OnPointerUp(eng::PointerEventData& e) {
    // Stored first because the drop test casts its ray from pointer_, not from the event.
    pointer_ = e.position;
    if (mapLand) eng::LogInfo("badge release " + mapLand->gameObject()->name);
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->draggingFromNumber = false;
    if (lrFlechaDrag) lrFlechaDrag->gameObject()->SetActive(false);
    if (!dragging) {
        // No drag began: the press and release were a tap on the view.
        if (mapLand) mapLand->OnPointerUp(e);
        return;
    }
    dragging = false;
    if (mapLand) mapLand->SetSeleccionado(false);
    ComprobarMovimientoValido();
}

void Ctrl_CNumDetector::FollowFinger(glm::vec2 screen) {
    const eng::SceneCamera* camera = eng::SceneCamera::main();
    if (!lrFlechaDrag || !camera) return;
    const std::optional<glm::vec3> hit = eng::IntersectPlaneZ(camera->ScreenPointToRay(screen));
    // A ray that misses the map plane leaves the line where it was.
    if (!hit) return;
    const glm::vec3 onMap = *hit;
    const glm::vec3 from = transform().position();
    lrFlechaDrag->useWorldSpace = true;
    lrFlechaDrag->positions = {from + glm::vec3(0.0f, 0.0f, -0.05f), glm::vec3(onMap.x, onMap.y, -0.05f)};
    if (mapLand && mapLand->player) lrFlechaDrag->startColor = lrFlechaDrag->endColor = mapLand->player->colorArrow;
    // Shown only after its points and colour are set, so the line from an earlier drag does not
    // reappear.
    lrFlechaDrag->gameObject()->SetActive(true);
}

// Casts a ray against the land layer only, so other objects under the pointer cannot block the
// drop. A release over no land, or over a land that fails LandObjetivoValido, creates no order.
void Ctrl_CNumDetector::ComprobarMovimientoValido() {
    const eng::SceneCamera* camera = eng::SceneCamera::main();
    if (!camera || !mapLand) return;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(camera->ScreenPointToRay(pointer_), hit, 100000.0f, kLandLayerMask)) return;
    eng::GameObject* hitObject = hit.gameObject();
    if (!hitObject) return;
    eng::LogInfo("hit  -> " + hitObject->name);
    Ctrl_MapLand* target = hitObject->GetComponent<Ctrl_MapLand>();
    if (target && LandObjetivoValido(target) && Ctrl_Map::Instance) Ctrl_Map::Instance->CreandoAtaque(mapLand, target);
}
