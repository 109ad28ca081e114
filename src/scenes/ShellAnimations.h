#pragma once
// The animator controllers of the shell's screens: the curtain, the splash, the modal panels
// and the avatar cards.
#include "engine/anim/AnimationClip.h"

#include <memory>

namespace scenes {

// Curtain halves "Left" and "Right" (children): "Closing" slides them together when the
// curtain is shown; the trigger "exit" plays "Opening", which slides them apart.
std::shared_ptr<const eng::AnimatorController> CurtainController();

// The splash: the emblem "Emblem" and the title "Title" come in; the events "PlaySound" and
// "GoToScene" call the splash component on the same object.
std::shared_ptr<const eng::AnimatorController> SplashController();
inline constexpr float kSplashSoundAt = 0.35f;
inline constexpr float kSplashLength = 2.6f;

// A modal panel with a child "Window": "Open" pops it in when shown; the trigger "exit"
// plays "Close", which shrinks and fades it (the panel is hidden 0.5 s later by its code).
std::shared_ptr<const eng::AnimatorController> PanelController();

// An avatar card: the boolean "selected" lifts the card and shows its child "Highlight".
std::shared_ptr<const eng::AnimatorController> CardController();

}  // namespace scenes
