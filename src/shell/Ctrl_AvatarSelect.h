#pragma once
// One avatar card of the profile's grid.
#include "engine/Component.h"
#include "shell/Avatar.h"
#include "shell/UiHooks.h"

class Ctrl_AvatarSelect : public eng::Component {
public:
    ImageRef imgAvatar;
    LabelRef txtNombre;
    Avatar* avatar = nullptr;
    AnimatorRef animator;   // boolean "selected"

    void SetAvatar(Avatar* a);
    void ClickAvatar();
};
