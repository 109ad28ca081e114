#pragma once
// The elimination notice: the fallen seat's avatar figure playing its defeat reaction, the
// avatar's name and two arched "defeat" captions. A tap plays its exit; the end of the exit
// tells the HUD that the notice is closed.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"

#include <vector>

struct Avatar;
class Ctrl_AvatarSpine;
class CurvedText;
namespace eng {
class Text;
}

class Ctrl_ElimPlayer : public eng::Component, public eng::AnimationEventReceiver {
public:
    eng::Text* namePlayer = nullptr;
    std::vector<eng::Ref<Ctrl_AvatarSpine>> elimPlayerImage;   // index = avatar id - 1
    eng::Animator* anim = nullptr;
    CurvedText* curvedText1 = nullptr;
    CurvedText* curvedText2 = nullptr;

    void Awake() override;
    void Start() override;

    void ShowElimPlayer(int playerId, const Avatar* eAvatar);
    void TapHide();
    void CloseCallback();
};
