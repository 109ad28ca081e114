#pragma once
// Sits on the info banner: owns the banner's auto-hide timer and the callbacks of its exit
// animation. The timer is a routine of the banner object, so hiding the banner ends it.
#include "engine/Component.h"
#include "engine/anim/Animator.h"

class InfoPlayerAnimFunctions : public eng::Component, public eng::AnimationEventReceiver {
public:
    // A dismissal skips the exit animation and runs the HUD's hide step at once.
    bool skipHide = false;
    eng::RoutineHandle coHidePlayer;

    void Awake() override;
    void OnDisable() override { timerPending_ = false; }

    // Arms the auto-hide timer, replacing a pending one.
    void InnitDisable(float seconds, bool skip);
    // End of the exit animation: hides the banner, then the HUD's hide step.
    void DisableThis();
    void SimpleDisable();
    bool timerPending() const { return timerPending_; }

private:
    eng::Routine HideLater(float seconds);
    bool timerPending_ = false;
};
