/*
 * Binds seats to icons and keeps the icons sorted by number of lands. IniciarPlayers assigns the
 * seats, lets the layout place the icons once and records those places as slots; from then on
 * OrdenarPlayers moves icons between the slots with tweens. Each icon's iPos carries its rank from
 * one ordering to the next, where it settles ties.
 */
#include "match/ui/Ctrl_ZonaPlayers.h"

#include "engine/GameObject.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/Player.h"
#include "shell/Avatar.h"

#include <string>

Ctrl_ZonaPlayers* Ctrl_ZonaPlayers::Instance = nullptr;

void IconGreyEffect::SetEffectFactor(float factor) {
    effectFactor = factor;
    // There is no partial grey: a factor of 0.5 or more greys the pictures fully, a lower one
    // restores them.
    for (eng::Image* image : gameObject()->GetComponentsInChildren<eng::Image>(true)) image->greyscale = factor >= 0.5f;
}

void Ctrl_ZonaPlayers::Awake() { Instance = this; }

void Ctrl_ZonaPlayers::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_ZonaPlayers::Start() { IniciarPlayers(); }

eng::Sequence Ctrl_ZonaPlayers::IniciarPlayers() {
    // Emptying the slots makes slotsReady false, so an ordering asked for during the waits below
    // is skipped. The list must hold no more icons than there are seats, or it stays false
    // afterwards.
    lPosiciones.clear();
    const std::vector<Player*> seats = Ctrl_Map::Instance ? Ctrl_Map::Instance->lPlayers : std::vector<Player*>();
    for (std::size_t i = 0; i < seats.size() && i < lPlayerIcons.size(); ++i) {
        lPlayerIcons[i]->SetPlayer(seats[i]);
        lPlayerIcons[i]->iPos = lPlayerIcons[i]->iPosAnt = static_cast<int>(i);
    }
    co_await eng::Delay(100);
    // The layout gets time to place the icons and is then switched off, because it would otherwise
    // compete with the tweens for their positions.
    if (lHorizontal) lHorizontal->SetEnabled(false);
    co_await eng::Delay(10);
    for (std::size_t i = 0; i < seats.size() && i < lPlayerIcons.size(); ++i)
        lPosiciones.push_back(lPlayerIcons[i]->transform().localPosition());
}

eng::Sequence Ctrl_ZonaPlayers::ActualizarNumPiases() {
    ++refreshes_;
    for (Ctrl_PlayerIcon* icon : lPlayerIcons) icon->ActualizarContPaises();
    // The order is worked out after the wait from the counts held then, so an icon disabled in
    // between is ranked with 0 lands.
    co_await eng::Delay(500);
    OrdenarPlayers();
}

std::vector<int> Ctrl_ZonaPlayers::Ranks(const std::vector<int>& lands, const std::vector<int>& previous) {
    std::vector<int> ranks(lands.size(), 0);
    // A rank is the number of icons ahead. Lands {3, 5, 3} with previous ranks {0, 1, 2} give {1,
    // 0, 2}. The previous ranks have to differ, or two tied icons would share a slot.
    for (std::size_t a = 0; a < lands.size(); ++a)
        for (std::size_t b = 0; b < lands.size(); ++b)
            if (b != a && (lands[b] > lands[a] || (lands[b] == lands[a] && previous[b] < previous[a]))) ++ranks[a];
    return ranks;
}

void Ctrl_ZonaPlayers::OrdenarPlayers() {
    // Before the layout's places are known there is nowhere to move to.
    if (!slotsReady()) return;
    std::vector<int> lands, previous;
    for (Ctrl_PlayerIcon* icon : lPlayerIcons) {
        icon->iPosAnt = icon->iPos;
        lands.push_back(icon->iContPaises);
        previous.push_back(icon->iPosAnt);
    }
    const std::vector<int> ranks = Ranks(lands, previous);
    for (std::size_t i = 0; i < lPlayerIcons.size(); ++i) {
        Ctrl_PlayerIcon* icon = lPlayerIcons[i];
        const int r = ranks[i];
        eng::Transform& t = icon->transform();
        eng::DOLocalMove(t, lPosiciones[static_cast<std::size_t>(r)], 0.3f)->SetTarget(icon->gameObject());
        if (r != icon->iPos) {
            // A climbing icon swells and a falling one shrinks, both back to full size as the 0.3
            // s glide ends. This compares with the old iPos, so iPos is overwritten only
            // afterwards.
            const float bump = r < icon->iPos ? 1.2f : 0.8f;
            auto sequence = eng::DOTween::Sequence();
            sequence->Append(eng::DOScale(t, bump, 0.15f)).Append(eng::DOScale(t, 1.0f, 0.15f));
            sequence->SetTarget(icon->gameObject());
        }
        icon->iPos = r;
        if (icon->goMedalla) icon->goMedalla->SetActive(r == 0);
    }
}

void Ctrl_PlayerIcon::SetPlayer(Player* seat) {
    player = seat;
    if (!seat) return;
    if (imgAvatar) {
        const bool portrait = seat->avatar && !seat->avatar->img.empty();
        if (portrait) imgAvatar->sprite = seat->avatar->img;
        // White leaves a portrait in its own colours; without one, the picture already there is
        // tinted with the seat's colour.
        imgAvatar->color = portrait ? eng::Color::White() : seat->color;
    }
    if (imgColor) imgColor->color = seat->color;
    if (bgColor2) bgColor2->color = seat->color;
    if (bgColor) bgColor->color = seat->colorBgIcono;
    const int human = Ctrl_GamePlayLoop::Instance ? Ctrl_GamePlayLoop::Instance->currentHumanPlayerId : 0;
    if (selected) selected->SetActive(seat->playerId == human);
    if (txtNombre) txtNombre->SetText(seat->ObtNombre());
    ActualizarContPaises();
}

void Ctrl_PlayerIcon::ActualizarContPaises() {
    if (!player || !Ctrl_Map::Instance) return;
    iContPaises = Ctrl_Map::Instance->ObtNumPaises(*player);
    if (txtNumPaises) txtNumPaises->SetText(std::to_string(iContPaises));
    const int capitals = Ctrl_Map::Instance->ObtNumCapitales(*player);
    // With 2 capitals, stars 0 and 1 light up and the rest go dark; capitals beyond the number of
    // stars do not show.
    for (std::size_t k = 0; k < lStars.size(); ++k) lStars[k]->SetActive(static_cast<int>(k) < capitals);
    if (txtNombre) txtNombre->SetText(player->ObtNombre());
}

// The zero written here lasts until the next ActualizarContPaises, which counts the lands on the
// map again.
void Ctrl_PlayerIcon::DisablePlayer() {
    if (effect) effect->SetEffectFactor(1.0f);
    if (bgColor) bgColor->color = eng::Color(0.5f, 0.5f, 0.5f, 1.0f);
    if (goPlayerDead) goPlayerDead->SetActive(true);
    // Its lands turn neutral with the elimination: the count and stars say so at once.
    iContPaises = 0;
    if (txtNumPaises) txtNumPaises->SetText(std::to_string(iContPaises));
    for (eng::GameObject* star : lStars) star->SetActive(false);
}
