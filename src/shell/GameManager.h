#pragma once
// The persistent services object: the tutorial request, the avatar list and the player's
// chosen avatar, and the transition curtain between scenes.
#include "engine/Component.h"
#include "shell/Avatar.h"

#include <vector>

class GameManager : public eng::Component {
public:
    static GameManager* Instance;

    bool tuto_activo = false;
    std::vector<Avatar*> lAvatares;
    Avatar* avatarSelect = nullptr;

    // Closes (true) or opens (false) the transition curtain.
    void Transicion(bool activar);
    bool cortinaCerrada() const { return cortinaCerrada_; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool cortinaCerrada_ = false;
};
