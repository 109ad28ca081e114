#include "match/ui/Ctrl_ZonaPlayers.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/rules/Player.h"
#include "shell/Avatar.h"

#include <string>

Ctrl_ZonaPlayers* Ctrl_ZonaPlayers::Instance = nullptr;

void Ctrl_ZonaPlayers::Awake() { Instance = this; }

void Ctrl_ZonaPlayers::Start() {
    for (Ctrl_PlayerIcon* icon : lPlayerIcons) icon->Actualizar();
}

void Ctrl_ZonaPlayers::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_ZonaPlayers::ActualizarNumPiases() {
    ++refreshes_;
    for (Ctrl_PlayerIcon* icon : lPlayerIcons) icon->Actualizar();
}

void Ctrl_PlayerIcon::Actualizar() {
    if (!player) return;
    if (txtNombre) txtNombre->text = player->ObtNombre();
    if (txtNum && Ctrl_Map::Instance) txtNum->text = std::to_string(Ctrl_Map::Instance->ObtNumPaises(*player));
    if (imgFondo) {
        imgFondo->color = bgColor;
        imgFondo->greyscale = playerDeadShown;
    }
    if (imgAvatar) {
        // No portrait, no square: the image stays clear until its seat has one.
        const bool portrait = player->avatar && !player->avatar->img.empty();
        if (portrait) imgAvatar->sprite = player->avatar->img;
        imgAvatar->color = portrait ? eng::Color::White() : eng::Color(1.0f, 1.0f, 1.0f, 0.0f);
        imgAvatar->greyscale = playerDeadShown;
    }
}

void Ctrl_PlayerIcon::DisablePlayer() {
    effectFactor = 1.0f;
    bgColor = eng::Color(0.5f, 0.5f, 0.5f, 1.0f);
    playerDeadShown = true;
    Actualizar();
}
