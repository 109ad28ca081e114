#pragma once
// On desktop the mouse wheel stands in for the two-finger pinch the map camera
// reads: each burst of wheel turns puts two extra touches down around the mouse for
// one frame, spreads them apart (wheel up) or together (wheel down) on the next,
// and lifts them the frame after. The touches go straight into the polling state,
// never to the UI event system.
#include <glm/glm.hpp>

#include <cstdint>

namespace eng {

class WheelPinch {
public:
    static WheelPinch& Get();

    static constexpr int kFingerA = 1000;
    static constexpr int kFingerB = 1001;
    float startDistance = 200.0f;     // pixels between the two touches
    float pixelsPerNotch = 50.0f;     // spread per wheel notch

    void OnWheel(float notches, glm::vec2 around);
    bool active() const { return active_; }

private:
    void Tick();
    void PostTick();
    void PlaceFingers(int type);

    bool active_ = false;
    float pending_ = 0;
    float distance_ = 0;
    glm::vec2 center_{0.0f};
    std::int64_t lastFrame_ = -1;
};

}  // namespace eng
