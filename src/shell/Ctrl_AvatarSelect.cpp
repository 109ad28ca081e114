/*
 * Fills one card from an avatar and, on a tap, reports the choice to analytics and hands the
 * avatar to the profile panel.
 */
#include "shell/Ctrl_AvatarSelect.h"

#include "shell/Ctrl_Profile.h"
#include "shell/FirebaseManager.h"

void Ctrl_AvatarSelect::SetAvatar(Avatar* a) {
    avatar = a;
    // Null clears the avatar, so taps do nothing, while the old picture and name stay.
    if (!a) return;
    if (imgAvatar) imgAvatar->sprite = a->img;
    if (txtNombre) txtNombre->SetText(a->sNombre);
}

void Ctrl_AvatarSelect::ClickAvatar() {
    if (!avatar) return;
    if (FirebaseManager::Instance)
        FirebaseManager::Instance->FirebaseEvent("customization_profile", "character_selected", avatar->sNombre);
    if (Ctrl_Profile::Instance) Ctrl_Profile::Instance->SelectAvatar(avatar, false);
}
