/*
 * Hides the info banner after a delay: InnitDisable starts HideLater, which hands over to the HUD,
 * while the animation events registered in Awake switch the object off.
 */
#include "match/ui/InfoPlayerAnimFunctions.h"

#include "match/ui/Ctrl_UIGame.h"

void InfoPlayerAnimFunctions::Awake() {
    RegisterAnimationEvent("DisableThis", [this] { DisableThis(); });
    RegisterAnimationEvent("SimpleDisable", [this] { SimpleDisable(); });
}

void InfoPlayerAnimFunctions::InnitDisable(float seconds, bool skip) {
    skipHide = skip;
    if (coHidePlayer) StopCoroutine(coHidePlayer);
    coHidePlayer = {};
    timerPending_ = false;
    if (!gameObject()->activeInHierarchy()) return;   // a hidden banner runs no timer
    timerPending_ = true;
    coHidePlayer = StartCoroutine(HideLater(seconds));
}

eng::Routine InfoPlayerAnimFunctions::HideLater(float seconds) {
    co_await eng::WaitSeconds(seconds);
    // Cleared before the HUD call, so a timer armed from within it keeps its own flag and handle.
    timerPending_ = false;
    coHidePlayer = {};
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->EscondeInfoPlayer(skipHide);
}

void InfoPlayerAnimFunctions::DisableThis() {
    timerPending_ = false;
    gameObject()->SetActive(false);
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->HideCallback();
}

// Unlike DisableThis, this leaves out the HUD's hide step.
void InfoPlayerAnimFunctions::SimpleDisable() { gameObject()->SetActive(false); }
