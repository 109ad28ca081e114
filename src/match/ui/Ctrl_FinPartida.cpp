/*
 * Builds the result screen from the loop's playerWon and elimPlayers, which must both be final
 * before TerminarPartida runs. TerminarPartida picks the panel and fills the figures, the podium
 * and the sound from that one result. elimPlayers is read as a ranking with first place at index
 * 0, whoever the human is. ClickNext moves the panel on and uncovers the way to the menu, and
 * LoadMainMenu leaves the match.
 */
#include "match/ui/Ctrl_FinPartida.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/Player.h"
#include "platform/EncryptedPrefs.h"
#include "shell/AudioManager.h"
#include "shell/Avatar.h"
#include "shell/Ctrl_AvatarSpine.h"
#include "shell/GameManager.h"

#include <string>

namespace {

// Gives null for a slot past the end, so a match with more seats than podium places leaves the
// extra ones unwritten: Portrait, Tint and Write ignore a null widget.
template <class T>
T* At(const std::vector<T*>& list, std::size_t i) {
    return i < list.size() ? list[i] : nullptr;
}

// A picture is shown untinted, since white keeps the sprite's own colours; without one the image
// becomes a patch of the seat's colour. The seat itself must not be null.
void Portrait(eng::Image* image, const Player* seat) {
    if (!image) return;
    const bool picture = seat->avatar && !seat->avatar->img.empty();
    if (picture) image->sprite = seat->avatar->img;
    image->color = picture ? eng::Color::White() : seat->color;
}

void Tint(eng::Image* image, const eng::Color& colour) {
    if (image) image->color = colour;
}

void Write(eng::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// Shows in a list of figures only the one of an avatar and lets it react.
void ShowFigureOf(const std::vector<eng::Ref<Ctrl_AvatarSpine>>& figures, const Avatar* avatar, bool win) {
    for (const auto& ref : figures) {
        Ctrl_AvatarSpine* figure = ref.Get();
        if (!figure) continue;
        // With a null avatar this is false for each figure, so the whole list ends up hidden.
        const bool mine = avatar && figure->idAvatar == avatar->avatar;
        figure->gameObject()->SetActive(mine);
        if (!mine) continue;
        if (win) figure->AnimGanar();
        else figure->AnimPerder();
    }
}

}  // namespace

void Ctrl_FinPartida::TerminarPartida() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    if (AdsManager::Instance) AdsManager::Instance->DestroyBanner();
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lockDrag = true;
    if (AudioManager::Instance) AudioManager::Instance->StopMusic(true);
    IniciarSpines();
    if (skipFirstAnim) skipFirstAnim->SetActive(true);
    gameObject()->SetActive(true);
    if (loadMainMenu) loadMainMenu->SetActive(false);
    const bool won = loop->playerWon;
    for (std::size_t i = 0; i < lAnim.size(); ++i) {
        if (!lAnim[i]) continue;
        // Index 0 is on for a win and any later index for a loss, so a defeat turns lAnim[0] off
        // and lAnim[1] on.
        lAnim[i]->gameObject()->SetActive(i == 0 ? won : !won);
        lAnim[i]->SetBool("win", won);
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayMusic(won ? musica_win : musica_lose, 1.0f);
    FillPodium(won);
    if (AudioManager::Instance && Ctrl_Map::Instance)
        AudioManager::Instance->PlaySound(won ? Ctrl_Map::Instance->ac_win : Ctrl_Map::Instance->ac_lose, 1.0f, true);
    ComprobarRate();
}

void Ctrl_FinPartida::FillPodium(bool win) {
    const std::vector<Player*>& ranking = Ctrl_GamePlayLoop::Instance->elimPlayers;
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const Player* seat = ranking[i];
        // First place has widgets of its own. On a loss these are loserImage and loserName, which
        // therefore show the winner of the match and not the human.
        if (i == 0) {
            Portrait(win ? winnerImage : loserImage, seat);
            Write(win ? winnerName : loserName, seat->ObtNombre());
            if (!win) Tint(lBGImgLoseWinner, seat->colorBgIcono);
            continue;
        }
        // The podium lists start at second place: ranking index 1 goes to slot 0 and is written as
        // position 2.
        const std::size_t e = i - 1;
        Portrait(At(win ? podiumImageWin : podiumImageLose, e), seat);
        Tint(At(win ? podiumBorderWin : podiumBorderLose, e), seat->color);
        Write(At(win ? podiumNameWin : podiumNameLose, e), seat->ObtNombre());
        Write(At(win ? lTxtPosiciones : lTxtPosicionesLose, e), std::to_string(i + 1));
        Tint(At(win ? lBordeImgWin : lBordeImgLose, e), seat->color);
        Tint(At(win ? lBGImgWin : lBGImgLose, e), seat->colorBgIcono);
    }
}

void Ctrl_FinPartida::IniciarSpines() {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    const bool won = loop && loop->playerWon;
    // A loss shows two figures, the winner's celebrating and the player's own in defeat; a win
    // needs only the player's.
    if (!won) {
        const Player* winner = loop && !loop->elimPlayers.empty() ? loop->elimPlayers.front() : nullptr;
        ShowFigureOf(lSpinesLoseWiner, winner ? winner->avatar : nullptr, true);
    }
    const Avatar* mine = GameManager::Instance ? GameManager::Instance->avatarSelect : nullptr;
    ShowFigureOf(won ? lSpinesWin : lSpinesLose, mine, won);
}

eng::Sequence Ctrl_FinPartida::ComprobarRate() {
    co_await eng::Delay(1500);
    // Looked up only after the 1.5 seconds, so a manager that went away meanwhile ends the check.
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) co_return;
    const int launches = platform::SecurePrefs().GetInt("abrir_app", 0);
    // A missing key reads as 0, so the prompt needs a stored count of exactly 1, and
    // rate_mostrado_run keeps it to once per run.
    if (launches == 1 && !manager->rate_mostrado_run) {
        if (goRate) goRate->SetActive(true);
        manager->rate_mostrado_run = true;
    }
}

void Ctrl_FinPartida::ClickNext() {
    for (eng::Animator* anim : lAnim)
        if (anim) anim->SetTrigger("next");
    if (skipFirstAnim) skipFirstAnim->SetActive(false);
    gameObject()->SetActive(true);
    if (loadMainMenu) loadMainMenu->SetActive(true);
}

void Ctrl_FinPartida::LoadMainMenu() {
    if (AdsManager::Instance) AdsManager::Instance->DestroyBanner();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(AudioManager::Instance->audioClick, 1.0f, true);
    if (GameManager::Instance) GameManager::Instance->CambiarEscena("Menu");
}
