#pragma once
// One avatar card of the profile's grid.
#include "engine/Component.h"
#include "shell/Avatar.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Ctrl_AvatarSelect : public eng::Component {
public:
    eng::Ref<eng::Image> imgAvatar;
    eng::Ref<eng::Text> txtNombre;
    Avatar* avatar = nullptr;
    eng::Ref<eng::Animator> animator;   // the card's own; boolean "selected"

    void SetAvatar(Avatar* a);
    void ClickAvatar();
};
