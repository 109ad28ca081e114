#pragma once
// The tutorial's pointing hand: it stands at one of a few preset spots of the interface or
// follows an object of the map, and ends its help for the match once told so. Outside the
// tutorial it never shows.
#include "engine/Component.h"
#include "engine/Object.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class RectTransform;
}

class Ctrl_ManoTutoClick : public eng::Component {
public:
    std::vector<glm::vec2> fingerPos;       // 0 capital choice, 2 the selector's OK, 3 end turn
    eng::RectTransform* rt = nullptr;
    eng::RectTransform* canvasParent = nullptr;
    eng::Ref<eng::GameObject> clickToFollow;
    bool endHelp = false;
    int pointer = 0;

    void SetupHandPos(int pos, bool endHelp);
    void SetupHandAtTransform(eng::GameObject* objectToFollow, glm::vec2 offset, bool endHelp);
    void HideClick();
    bool HasEnded() const { return endHelp; }
    void FixedUpdate() override;

private:
    bool Refuses() const;
    void Follow();
};
