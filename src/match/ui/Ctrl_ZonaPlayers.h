#pragma once
// The standings bar and its seat icons: each icon shows its seat's portrait, name and number
// of lands on the seat's colour, greys out when its seat is eliminated, and the bar refreshes at the
// start of every round. The widgets are optional (headless rule tests build none).
#include "engine/Component.h"
#include "engine/Records.h"

#include <vector>

class Player;
namespace eng {
class Image;
class Text;
}

class Ctrl_PlayerIcon : public eng::Component {
public:
    Player* player = nullptr;
    float effectFactor = 0.0f;
    eng::Color bgColor;
    bool playerDeadShown = false;
    eng::Image* imgFondo = nullptr;
    eng::Image* imgAvatar = nullptr;
    eng::Text* txtNombre = nullptr;
    eng::Text* txtNum = nullptr;

    void DisablePlayer();
    void Actualizar();
};

class Ctrl_ZonaPlayers : public eng::Component {
public:
    static Ctrl_ZonaPlayers* Instance;

    std::vector<Ctrl_PlayerIcon*> lPlayerIcons;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ActualizarNumPiases();
    int refreshes() const { return refreshes_; }

private:
    int refreshes_ = 0;
};
