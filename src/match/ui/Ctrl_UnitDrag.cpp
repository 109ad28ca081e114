/*
 * Turns pointer events on a recruit card into troops placed on a land. OnBeginDrag decides whether
 * a drag may start, OnDrag moves the image, and OnEndDrag passes the release point to Drop, whose
 * ray picks the land that DropOn accepts or rejects. Both outcomes end in a short tween during
 * which enVuelo_ blocks the card; an accepted drop also raises the panel's dropEnVuelo, which
 * blocks the other cards. Troops change hands only in the callback at the end of the accepted
 * jump, not at the release.
 */
#include "match/ui/Ctrl_UnitDrag.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/input/Physics.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/Engine.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_AddDragUnits.h"
#include "match/ui/Ctrl_UIGame.h"
#include "shell/AudioManager.h"

#include <algorithm>

namespace {

void Play(const eng::ClipHandle& clip) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(clip, 1.0f, true);
}

Ctrl_Map* Map() { return Ctrl_Map::Instance; }

}  // namespace

void Ctrl_UnitDrag::OnEnable() {
    if (!goCartaDrag) return;
    // The home is recorded once, on the first enable, because on a later one the image may still
    // be where an interrupted drag left it.
    if (!homeRecorded_) {
        vPosImgInit = goCartaDrag->transform.localPosition();
        homeRecorded_ = true;
    }
    // A jump or a return cut short when the panel was hidden leaves nothing behind.
    dragging = false;
    enVuelo_ = false;
    GoHome();
}

// Undoes all that a drag or an accepted drop changes on the image: its position, the shrunken
// scale, the animator switched off for the jump, and its visibility.
void Ctrl_UnitDrag::GoHome() {
    if (!goCartaDrag) return;
    eng::DOKill(goCartaDrag->transform);
    goCartaDrag->transform.SetLocalPosition(vPosImgInit);
    goCartaDrag->transform.SetLocalScale(glm::vec3(1.0f));
    if (auto* animator = goCartaDrag->GetComponent<eng::Animator>()) animator->SetEnabled(true);
    goCartaDrag->SetActive(false);
}

// The map is told at the press, before any drag begins. OnPointerUp lowers the flag again for a
// press that never becomes a drag.
void Ctrl_UnitDrag::OnPointerDown(eng::PointerEventData& /*e*/) {
    if (!Map()) return;
    Map()->pTouch = false;
    Map()->draggingUnit = true;
}

void Ctrl_UnitDrag::OnPointerUp(eng::PointerEventData& /*e*/) {
    if (Map()) Map()->draggingUnit = false;
}

void Ctrl_UnitDrag::OnBeginDrag(eng::PointerEventData& /*e*/) {
    Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    // A drop of another card still in flight also refuses the drag, because its troops have not
    // yet been taken from the recruits.
    if (!disponible || enVuelo_ || !goCartaDrag || (panel && panel->dropEnVuelo)) return;
    if (!loop || loop->turnPhase != TurnPhases::AddTroops) return;
    if (Map()) Play(Map()->ac_cartaDragInit);
    goCartaDrag->SetActive(true);
    if (auto* animator = goCartaDrag->GetComponent<eng::Animator>()) animator->SetTrigger("pick");
    // Drawn above the other cards while it travels.
    transform().SetAsLastSibling();
    dragging = true;
    if (Map()) Map()->draggingUnit = true;
    if (panel) panel->MostrarTuto(false);
}

// Converts to the card's own rectangle, the space in which the image's home is kept. Returns false
// when the card has no rectangle or the conversion fails, and OnDrag then leaves the image where
// it was.
bool Ctrl_UnitDrag::LocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
    const auto* rect = GetComponent<eng::RectTransform>();
    return rect && eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, local);
}

void Ctrl_UnitDrag::OnDrag(eng::PointerEventData& e) {
    // Stays false when OnBeginDrag refused, so the remaining events of that gesture do nothing.
    if (!dragging) return;
    glm::vec2 local;
    if (!LocalPoint(e.position, local)) return;
    if (auto* image = goCartaDrag->GetComponent<eng::RectTransform>()) image->SetAnchoredPosition(local);
}

void Ctrl_UnitDrag::OnEndDrag(eng::PointerEventData& e) {
    if (!dragging) return;
    dragging = false;
    if (Map()) {
        Map()->draggingUnit = false;
        Map()->pTouch = false;
    }
    Drop(e.position);
}

void Ctrl_UnitDrag::Drop(glm::vec2 screenPoint) {
    const eng::SceneCamera* camera = eng::SceneCamera::main();
    eng::RaycastHit hit;
    // Let go over the card panel itself: the player changed their mind.
    const Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
    const auto* panelRect = panel ? panel->GetComponent<eng::RectTransform>() : nullptr;
    // Tested apart from the ray, since a land may lie behind the panel and would otherwise receive
    // the drop.
    const bool overPanel = panelRect && eng::RectTransformUtility::RectangleContainsScreenPoint(*panelRect, screenPoint);
    if (!camera || overPanel || !eng::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit)) {
        GoHome();
        return;
    }
    // The number badge sits on its land: a drop on it is a drop on the land.
    Ctrl_MapLand* view = hit.gameObject() ? hit.gameObject()->GetComponentInParent<Ctrl_MapLand>() : nullptr;
    // Hitting something that is no land counts as a rejected drop, with its sound, whereas a ray
    // that hits nothing sends the image home silently.
    if (view) DropOn(view);
    else RejectDrop();
}

void Ctrl_UnitDrag::DropOn(Ctrl_MapLand* view) {
    dragging = false;
    if (!view) GoHome();
    else if (view->LocalPlayerOwned()) AcceptDrop(view);
    else RejectDrop();
}

void Ctrl_UnitDrag::AcceptDrop(Ctrl_MapLand* view) {
    Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
    const eng::SceneCamera* camera = eng::SceneCamera::main();
    // The flight ends at the land's centre object, or at the view itself if it has none. If that
    // point cannot be projected, local stays (0, 0) and the image jumps to the card's origin; the
    // troops are still placed.
    const glm::vec3 centre = (view->goCentro ? view->goCentro->transform : view->transform()).position();
    glm::vec2 local(0.0f);
    if (const auto screen = camera->WorldToScreenPoint(centre)) LocalPoint(glm::vec2(screen->x, screen->y), local);
    enVuelo_ = true;
    if (panel) panel->dropEnVuelo = true;
    if (auto* animator = goCartaDrag->GetComponent<eng::Animator>()) animator->SetEnabled(false);
    eng::Transform& image = goCartaDrag->transform;
    eng::DOScale(image, 0.2f, 0.3f);
    eng::Ref<Ctrl_MapLand> target(view);
    eng::DOLocalJump(image, glm::vec3(local, 0.0f), 150.0f, 1, 0.3f)->OnComplete([this, target] {
        // Both flags are lowered before any of the early returns below, so a placement that is
        // abandoned does not leave the cards blocked.
        enVuelo_ = false;
        if (Ctrl_AddDragUnits::Instance) Ctrl_AddDragUnits::Instance->dropEnVuelo = false;
        GoHome();
        goCartaDrag->SetActive(false);
        Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
        Player* human = loop ? loop->HumanPlayer() : nullptr;
        Ctrl_MapLand* land = target.Get();
        // The phase is checked again because it can end during the 0.3 s flight; the recruits are
        // then left untouched.
        if (!human || !land || loop->turnPhase != TurnPhases::AddTroops) return;
        // The `all` card carries what the last refresh left; never more than there is.
        const int n = std::min(iValor, human->rechargeTroops);
        if (n < 1) return;
        if (Ctrl_AddDragUnits::Instance) Ctrl_AddDragUnits::Instance->AddMovimiento(land, n);
        // With 8 recruits, a card of 5 adds 5 to the land and leaves 3. The `all` card then places
        // those 3, the count reaches 0 and the phase passes by itself.
        land->landData->provisionalTroop += n;
        land->landData->SetTextTroops(land->landData->provisionalTroop);
        human->rechargeTroops -= n;
        if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->UpdateCurrentTroops();
        if (Ctrl_AddDragUnits::Instance) Ctrl_AddDragUnits::Instance->Actualizar();
        if (human->rechargeTroops == 0) loop->PassPhase();
        if (Map()) {
            Play(Map()->ac_soldados);
            Play(Map()->ac_cartaDragValido);
        }
    }).SetTarget(goCartaDrag);
}

void Ctrl_UnitDrag::RejectDrop() {
    if (Map()) Play(Map()->ac_cartaDragNoValido);
    // Only this card is blocked on the way back; the panel's flag stays down because no troop
    // count is about to change.
    enVuelo_ = true;
    eng::DOLocalMove(goCartaDrag->transform, vPosImgInit, 0.1f)->OnComplete([this] {
        enVuelo_ = false;
        goCartaDrag->SetActive(false);
    }).SetTarget(goCartaDrag);
}

void Ctrl_UnitDrag::SetDisponible(bool available) {
    disponible = available;
    // The group is created on first use. The fading is only visual: what stops a drag is the test
    // of disponible in OnBeginDrag.
    eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
    if (!group) group = AddComponent<eng::CanvasGroup>();
    group->alpha = available ? 1.0f : 0.4f;
}

void Ctrl_UnitDrag::ActualizarDisponible(int iUnitsLeft) {
    // With 4 recruits left, a card of 5 fades out and the `all` card becomes worth 4. The
    // availability of the `all` card is not touched here.
    if (all) iValor = iUnitsLeft;
    else SetDisponible(iUnitsLeft >= iValor);
}

void Ctrl_UnitDrag::Pintar() {
    const Ctrl_Map* map = Map();
    if (!map || map->lPlayers.empty()) return;
    // The colour comes from the first seat in the map's list, so the cards match the player only
    // while that seat is the player's.
    if (sImagen) sImagen->color = map->lPlayers.front()->color;
    if (sImagen1) sImagen1->color = map->lPlayers.front()->color;
}

void Ctrl_UnitDrag::MostrarTutoDrag(bool mostrar) {
    if (!goTutoDrag) return;
    // Stopped and put back at the origin first, so a repeated call starts the hint afresh. The
    // move below repeats without end and does not finish by itself.
    eng::DOKill(goTutoDrag->transform);
    goTutoDrag->transform.SetLocalPosition(glm::vec3(0.0f));
    goTutoDrag->SetActive(mostrar);
    const Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
    if (!mostrar || !panel || !panel->goCentro) return;
    eng::DOLocalMove(goTutoDrag->transform, panel->goCentro->transform.localPosition(), 3.0f)
        ->SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(goTutoDrag);
}

glm::vec3 Ctrl_UnitDrag::ViewportToCanvasPosition(const eng::Canvas& canvas, glm::vec3 v) {
    const glm::vec2 size = canvas.GetComponent<eng::RectTransform>()
                               ? canvas.GetComponent<eng::RectTransform>()->size()
                               : glm::vec2(0.0f);
    // On a canvas of 800 by 600, viewport (0.75, 0.5) gives (200, 0). A canvas without a rectangle
    // has size 0 and yields the centre.
    return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y, 0.0f};
}

glm::vec3 Ctrl_UnitDrag::ScreenToCanvasPosition(const eng::Canvas& canvas, glm::vec3 s) {
    const glm::vec2 screen(static_cast<float>(eng::Engine::Get().screenWidth), static_cast<float>(eng::Engine::Get().screenHeight));
    return ViewportToCanvasPosition(canvas, {s.x / screen.x, s.y / screen.y, 0.0f});
}

glm::vec3 Ctrl_UnitDrag::WorldToCanvasPosition(const eng::Canvas& canvas, glm::vec3 world, const eng::SceneCamera* camera) {
    if (!camera) camera = eng::SceneCamera::main();
    const auto screen = camera ? camera->WorldToScreenPoint(world) : std::nullopt;
    // Without a camera, or for a point that cannot be projected, the result is the canvas centre,
    // which a caller cannot tell from a real hit there.
    return screen ? ScreenToCanvasPosition(canvas, {screen->x, screen->y, 0.0f}) : glm::vec3(0.0f);
}
