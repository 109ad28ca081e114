/*
 * Fills and closes the notice for a fallen seat: ShowElimPlayer sets the name and the figure,
 * TapHide starts the exit, and CloseCallback, reached from an animation event or directly, raises
 * elimComplete, which the HUD's elimination queue waits for before it goes on to the next seat.
 */
#include "match/ui/Ctrl_ElimPlayer.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/CurvedText.h"
#include "shell/AudioManager.h"
#include "shell/Avatar.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/TextCodes.h"

void Ctrl_ElimPlayer::Awake() { RegisterAnimationEvent("CloseCallback", [this] { CloseCallback(); }); }

void Ctrl_ElimPlayer::Start() {
    const std::string defeat = Ctrl_UIGame::Texto(kTextDefeat);
    if (curvedText1) curvedText1->SetText(defeat);
    if (curvedText2) curvedText2->SetText(defeat);
}

void Ctrl_ElimPlayer::ShowElimPlayer(int /*playerId*/, const Avatar* eAvatar) {
    gameObject()->SetActive(true);
    if (namePlayer) namePlayer->SetText(eAvatar ? eAvatar->sNombre : std::string());
    for (const auto& figure : elimPlayerImage)
        if (figure) figure->gameObject()->SetActive(false);
    // Avatar ids start at 1, so id 3 shows elimPlayerImage[2]; a null avatar gives -1, and an
    // index outside the list leaves the figures hidden.
    const int index = eAvatar ? static_cast<int>(eAvatar->avatar) - 1 : -1;
    if (index >= 0 && index < static_cast<int>(elimPlayerImage.size()))
        if (Ctrl_AvatarSpine* figure = elimPlayerImage[static_cast<std::size_t>(index)].Get()) {
            figure->gameObject()->SetActive(true);
            figure->AnimPerder();
        }
    if (AudioManager::Instance && Ctrl_Map::Instance)
        AudioManager::Instance->PlaySound(Ctrl_Map::Instance->ac_jugadorEliminado, 1.0f, true);
}

void Ctrl_ElimPlayer::TapHide() {
    // Without an animator there is no exit event to wait for, so the notice closes at once.
    if (anim) anim->SetTrigger("exit");
    else CloseCallback();
}

void Ctrl_ElimPlayer::CloseCallback() {
    gameObject()->SetActive(false);
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->elimComplete = true;
}
