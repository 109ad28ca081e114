/*
 * Plays a one-shot animation on track 0, waits the given milliseconds, then loops the resting pose
 * on the same track.
 */
#include "shell/Ctrl_AvatarSpine.h"

eng::Sequence Ctrl_AvatarSpine::React(std::string first, int waitMs, std::string loop) {
    if (skeleton) skeleton->SetAnimation(0, first, false);
    co_await eng::Delay(waitMs);
    // The skeleton is tested again because it may have gone during the wait.
    if (skeleton) skeleton->SetAnimation(0, loop, true);
}

eng::Sequence Ctrl_AvatarSpine::AnimSorprendido() { return React("idleStart", 800, "idle"); }
eng::Sequence Ctrl_AvatarSpine::AnimGanar() { return React("victoryReaction", 1500, "victory"); }
eng::Sequence Ctrl_AvatarSpine::AnimPerder() { return React("defeatReaction", 1500, "defeat"); }
