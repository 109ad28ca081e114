#pragma once
// The sea under the map: a tap on it (a release less than 3 pixels from its press) clears
// the selection of lands.
#include "engine/Component.h"
#include "engine/input/PointerEvents.h"

#include <glm/glm.hpp>

class Ctrl_Agua : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
public:
    static constexpr float kTapDistance = 3.0f;
    glm::vec3 vPosIni{0.0f};

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
};
