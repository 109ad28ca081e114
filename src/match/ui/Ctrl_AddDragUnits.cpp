/*
 * Keeps the human seat's recruit placements as a stack, so that they can be undone newest first,
 * and times the tutorial's drag hint. Each change to the stack ends in Actualizar, which passes
 * the remaining recruits to the cards and shows the undo object only while something can be
 * undone. Enabling the component starts a fresh stack and hint timer.
 */
#include "match/ui/Ctrl_AddDragUnits.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_UnitDrag.h"

Ctrl_AddDragUnits* Ctrl_AddDragUnits::Instance = nullptr;

namespace {

Player* Human() {
    if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->player) return Ctrl_UIGame::Instance->player;
    return Ctrl_GamePlayLoop::Instance ? Ctrl_GamePlayLoop::Instance->HumanPlayer() : nullptr;
}

}  // namespace

void Ctrl_AddDragUnits::Awake() { Instance = this; }

void Ctrl_AddDragUnits::OnDestroy() {
    // Another instance may have registered since; it must stay reachable when this one goes.
    if (Instance == this) Instance = nullptr;
}

int Ctrl_AddDragUnits::Restantes() const {
    const Player* human = Human();
    return human ? human->rechargeTroops : 0;
}

void Ctrl_AddDragUnits::OnEnable() {
    // Forgets the placements without reversing them: troops already put on lands stay there.
    lMovimientos.clear();
    dropEnVuelo = false;
    Actualizar();
    // Back-dating the timer by 4 s brings the first hint just over 7 s after enabling, instead of
    // 11.
    fUltimoDrag = eng::Time::time() - 4.0f;
    mostrandoDragTuto = false;
    if (!lUnitsDrag.empty()) lUnitsDrag.front()->MostrarTutoDrag(false);
}

void Ctrl_AddDragUnits::LateUpdate() {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (loop && loop->TUTORIAL_MODE && !mostrandoDragTuto) ComprobarDragTutoTime();
}

void Ctrl_AddDragUnits::Actualizar() {
    const int r = Restantes();
    for (Ctrl_UnitDrag* card : lUnitsDrag) card->ActualizarDisponible(r);
    if (goDeshacer) goDeshacer->SetActive(!lMovimientos.empty());
}

// Only records the placement. The caller must already have moved num from rechargeTroops to the
// land's provisionalTroop, since undoing reverses both and Actualizar reads the remaining count
// here.
void Ctrl_AddDragUnits::AddMovimiento(Ctrl_MapLand* land, int num) {
    lMovimientos.push_back({land, num});
    Actualizar();
    if (animNumRestante) animNumRestante->SetTrigger("change");
}

void Ctrl_AddDragUnits::ClickDeshacer() {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Player* human = Human();
    if (dropEnVuelo || lMovimientos.empty() || !human || !loop || loop->turnPhase != TurnPhases::AddTroops) return;
    const movimiento last = lMovimientos.back();
    lMovimientos.pop_back();
    LandOstrane* land = last.land->landData;
    land->provisionalTroop -= last.numMov;
    land->SetTextTroops(land->provisionalTroop);
    // With 5 recruits left and a last placement of 3, the count returns to 8. This must come
    // before Actualizar, or the cards would still be given 5.
    human->rechargeTroops += last.numMov;
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->UpdateCurrentTroops();
    Actualizar();
    if (animNumRestante) animNumRestante->SetTrigger("change");
}

void Ctrl_AddDragUnits::ComprobarDragTutoTime() {
    if (eng::Time::time() > fUltimoDrag + 11.0f) MostrarTuto(true);
}

void Ctrl_AddDragUnits::MostrarTuto(bool mostrar) {
    if (!lUnitsDrag.empty()) lUnitsDrag.front()->MostrarTutoDrag(mostrar);
    mostrandoDragTuto = mostrar;
    // Hiding the hint restarts the full 11 s wait; while it is shown, LateUpdate skips the check.
    if (!mostrar) fUltimoDrag = eng::Time::time();
}
