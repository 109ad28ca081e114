#pragma once
// The standings bar: one icon per seat with its portrait, colours, number of lands and
// capital stars; the first-ranked icon wears the medal, the human's icon its mark, an
// eliminated seat's icon turns grey with the dead mark. At the start of every round the
// counts refresh and, half a second later, the icons glide to their new ranks (most lands
// first, ties keeping their order).
#include "engine/Component.h"
#include "engine/Records.h"
#include "engine/Sequence.h"

#include <glm/glm.hpp>

#include <vector>

class Player;
namespace eng {
class Image;
class LayoutGroup;
class Text;
}

// Greys out every picture of an icon when its effect factor is 1.
class IconGreyEffect : public eng::Component {
public:
    float effectFactor = 0.0f;
    void SetEffectFactor(float factor);
};

class Ctrl_PlayerIcon : public eng::Component {
public:
    Player* player = nullptr;
    eng::Image* imgAvatar = nullptr;
    eng::Image* imgColor = nullptr;
    eng::Image* bgColor2 = nullptr;
    eng::Image* bgColor = nullptr;
    IconGreyEffect* effect = nullptr;
    eng::GameObject* selected = nullptr;
    eng::Text* txtNumPaises = nullptr;
    eng::Text* txtNombre = nullptr;
    int iContPaises = 1;
    int iPos = 1;
    int iPosAnt = 1;
    eng::GameObject* goMedalla = nullptr;
    eng::GameObject* goPlayerDead = nullptr;
    std::vector<eng::GameObject*> lStars;

    void SetPlayer(Player* seat);
    void ActualizarContPaises();
    void DisablePlayer();
};

class Ctrl_ZonaPlayers : public eng::Component {
public:
    static Ctrl_ZonaPlayers* Instance;

    std::vector<Ctrl_PlayerIcon*> lPlayerIcons;
    std::vector<glm::vec3> lPosiciones;
    eng::LayoutGroup* lHorizontal = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    eng::Sequence IniciarPlayers();
    eng::Sequence ActualizarNumPiases();
    void OrdenarPlayers();

    int refreshes() const { return refreshes_; }
    // The slots are recorded: the icons may move.
    bool slotsReady() const { return lPosiciones.size() == lPlayerIcons.size() && !lPosiciones.empty(); }

    // The new rank of every icon from land counts and previous ranks (most lands first,
    // ties in previous order).
    static std::vector<int> Ranks(const std::vector<int>& lands, const std::vector<int>& previous);

private:
    int refreshes_ = 0;
};
