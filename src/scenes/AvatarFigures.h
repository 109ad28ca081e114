#pragma once
// The jointed figures of the four avatars, each with the six animations the avatar figures
// play: "idleStart", "idle", "victoryReaction", "victory", "defeatReaction", "defeat".
#include "engine/anim/SkeletonFigure.h"
#include "shell/Avatar.h"

#include <memory>

namespace scenes {

// The figure of an avatar (shared; built once per avatar).
std::shared_ptr<const eng::SkeletonData> AvatarFigureData(Avatar::eAvatar id);

// The avatar's signature colour (card backgrounds, portraits while no picture is shipped).
eng::Color AvatarColor(Avatar::eAvatar id);

}  // namespace scenes
