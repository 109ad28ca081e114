/*
 * Plays a burst of wheel turns as a small state machine over frames: OnWheel puts the touches
 * down, and each Tick either spreads them by the notches gathered so far or, finding none, lifts
 * them and ends the burst.
 */
#include "engine/input/WheelPinch.h"

#include "engine/Engine.h"

#include <algorithm>

namespace eng {

WheelPinch& WheelPinch::Get() {
    static WheelPinch pinch;
    return pinch;
}

void WheelPinch::PlaceFingers(int type) {
    const glm::vec2 half(distance_ * 0.5f, 0.0f);
    InputEvent a;
    a.type = static_cast<InputEvent::Type>(type);
    a.pointerId = kFingerA;
    a.position = center_ - half;
    InputEvent b = a;
    b.pointerId = kFingerB;
    b.position = center_ + half;
    Input& input = Engine::Get().input();
    input.Apply(a);
    input.Apply(b);
}

void WheelPinch::OnWheel(float notches, glm::vec2 around) {
    const std::int64_t frame = Engine::Get().clock().frameCount();
    // A pinch whose steps were dropped (an engine reset) starts over.
    if (active_ && frame - lastFrame_ > 2) active_ = false;
    // Added before the active check, so notches arriving during a burst are used by its next Tick.
    pending_ += notches;
    if (active_) return;
    active_ = true;
    lastFrame_ = frame;
    center_ = around;
    distance_ = startDistance;
    PlaceFingers(static_cast<int>(InputEvent::Type::PointerDown));
    // Posted work runs later in this frame; the spread must wait for the next one.
    Engine::Get().Post([this] { PostTick(); });
}

void WheelPinch::PostTick() {
    Engine::Get().Post([this] { Tick(); });
}

void WheelPinch::Tick() {
    if (!active_) return;
    lastFrame_ = Engine::Get().clock().frameCount();
    if (pending_ != 0) {
        // Two notches up turn 200 pixels into 300, placing the touches 150 either side of the
        // centre. The floor of 10 keeps them from meeting or swapping sides.
        distance_ = std::max(10.0f, distance_ + pending_ * pixelsPerNotch);
        pending_ = 0;
        PlaceFingers(static_cast<int>(InputEvent::Type::PointerMove));
        PostTick();
        return;
    }
    PlaceFingers(static_cast<int>(InputEvent::Type::PointerUp));
    active_ = false;
}

}  // namespace eng
