/*
 * Declares the panel that links the avatar cards, the large figures and the name field, and that
 * cards reach through Instance.
 */
#pragma once
// The profile panel of the menu: the player's name and the avatar grid.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/audio/AudioClip.h"
#include "shell/Avatar.h"
#include "engine/anim/Animator.h"
#include "engine/ui/InputField.h"

#include <vector>

class Ctrl_AvatarSelect;
class Ctrl_AvatarSpine;

class Ctrl_Profile : public eng::Component {
public:
    static inline eng::Ref<Ctrl_Profile> Instance;

    eng::Ref<eng::InputField> iName;
    eng::Ref<eng::GameObject> gridAvatares;
    eng::Template pfSelectAvatar;
    // Refilled by IniciarAvatares, one entry for each card made.
    std::vector<eng::Ref<Ctrl_AvatarSelect>> lTarjetasAvatar;
    eng::AudioClip ac_selectChar;
    // Ordered by avatar id: index 0 is the figure for id 1. Empty slots are skipped.
    std::vector<eng::Ref<Ctrl_AvatarSpine>> lAvatarSpines;
    eng::Ref<eng::Animator> animator;   // the panel's own; trigger "exit" closes it

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Pass inicial as true to show the current choice and false for a new one by the player.
    void SelectAvatar(Avatar* avatar, bool inicial);
    void ActualizarAvatares();
    void NombreCambiado(const std::string& text);
    eng::Sequence ClickCerrar();
    void IniciarAvatares();
};
