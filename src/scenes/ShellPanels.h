#pragma once
// The menu scene's panels (profile, settings, rating popup) and the pieces the shell's
// screens share (avatar figures on a pedestal, the cross icon).
#include "engine/GameObject.h"
#include "engine/Object.h"

#include <vector>

class Ctrl_AvatarSpine;
class Ctrl_Profile;
class Ctrl_Settings;

namespace scenes {

// One figure per avatar, in id order, under a node at `box`-style centre of `parent`;
// each figure plays "idle" until told otherwise.
std::vector<eng::Ref<Ctrl_AvatarSpine>> BuildFigures(eng::Transform* parent, const char* prefix, glm::vec2 anchor,
                                                     glm::vec2 position, float scale);

eng::Ref<Ctrl_Profile> BuildProfile(eng::Transform* parent);
eng::Ref<Ctrl_Settings> BuildSettings(eng::Transform* parent);
eng::GameObject* BuildRatePopup(eng::Transform* parent);

}  // namespace scenes
