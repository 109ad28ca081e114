#pragma once
// The end-of-match screen: a win panel or a lose panel with the final ranking on a podium,
// the win or lose music and sting, the player's avatar figure reacting (and, on a loss, the
// winner's), the rating prompt of the first run and the way back to the menu.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Records.h"
#include "engine/Sequence.h"

#include <vector>

class Ctrl_AvatarSpine;
class Player;
namespace eng {
class Animator;
class Image;
class Text;
}

class Ctrl_FinPartida : public eng::Component {
public:
    std::vector<eng::Animator*> lAnim;   // 0 the win panel, 1 the lose panel

    eng::Image* winnerImage = nullptr;
    eng::Text* winnerName = nullptr;
    std::vector<eng::Image*> podiumImageWin, podiumBorderWin, lBordeImgWin, lBGImgWin;
    std::vector<eng::Text*> podiumNameWin, lTxtPosiciones;
    std::vector<eng::Ref<Ctrl_AvatarSpine>> lSpinesWin;

    eng::Image* loserImage = nullptr;
    eng::Text* loserName = nullptr;
    eng::Image* lBGImgLoseWinner = nullptr;
    std::vector<eng::Image*> podiumImageLose, podiumBorderLose, lBordeImgLose, lBGImgLose;
    std::vector<eng::Text*> podiumNameLose, lTxtPosicionesLose;
    std::vector<eng::Ref<Ctrl_AvatarSpine>> lSpinesLose, lSpinesLoseWiner;

    eng::GameObject* skipFirstAnim = nullptr;
    eng::GameObject* loadMainMenu = nullptr;
    eng::ClipHandle musica_win, musica_lose;
    eng::GameObject* goRate = nullptr;

    void TerminarPartida();
    void IniciarSpines();
    eng::Sequence ComprobarRate();
    void ClickNext();
    void LoadMainMenu();

private:
    void FillPodium(bool win);
};
