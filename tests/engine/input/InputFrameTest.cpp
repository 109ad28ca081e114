// What the input reads between frames: marks of one frame (pressed, released, wheel,
// typed text, touch movement) last exactly that frame, also over frames with no events.
#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

namespace {

// Wheel events carry one notch and text events one character, which is why the frame that has both
// expects 1 and 1.
InputEvent MakeEvent(InputEvent::Type type, int key = 0, glm::vec2 at = glm::vec2(0.0f)) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.position = at;
    if (type == InputEvent::Type::Wheel) e.wheel = 1.0f;
    if (type == InputEvent::Type::Text) e.text = "x";
    return e;
}

// What a frame reads after its BeginFrame and its events.
struct Seen {
    int touches;
    TouchPhase phase;   // of the first touch, when there is one
    float moved;        // its delta x
    bool down, held, up;
    bool keyDown, key, keyUp;
    float wheel;
    std::size_t typed;
};

// GetTouch is asked only when there is a touch. Without one, phase and movement are fillers that
// the test does not compare. Call this after the frame's events and before the next BeginFrame, or
// the marks are gone.
Seen Read() {
    const bool touched = Input::touchCount() > 0;
    return {Input::touchCount(),
            touched ? Input::GetTouch(0).phase : TouchPhase::Canceled,
            touched ? Input::GetTouch(0).deltaPosition.x : 0.0f,
            Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
            Input::GetKeyDown('a'), Input::GetKey('a'), Input::GetKeyUp('a'),
            Input::mouseScrollDelta(), Input::inputString().size()};
}

}  // namespace

TEST(InputFrameTest, MarksOfAFrameLastThatFrameAlsoOverFramesWithoutEvents) {
    // The runner is never stepped here; the loop below calls BeginFrame and Apply itself to
    // control exactly which events fall into which frame.
    HeadlessRunner runner{320, 240, 60};
    Input& input = Engine::Get().input();
    using T = InputEvent::Type;
    using P = TouchPhase;
    // The rows are consecutive frames of one input state, so their order matters. The pointer goes
    // down at x = 10, moves to 14 (delta 4) and lifts at 15 (delta 1). The lifted touch still
    // counts in that frame, as Ended, and is gone in the next. The key stays held from the first
    // row until its release.
    struct Frame {
        std::vector<InputEvent> events;
        Seen expected;
    } frames[] = {
        {{MakeEvent(T::PointerDown, 0, {10, 10}), MakeEvent(T::KeyDown, 'a')},
         {1, P::Began, 0, true, true, false, true, true, false, 0, 0}},
        {{}, {1, P::Stationary, 0, false, true, false, false, true, false, 0, 0}},
        {{}, {1, P::Stationary, 0, false, true, false, false, true, false, 0, 0}},
        {{MakeEvent(T::PointerMove, 0, {14, 10}), MakeEvent(T::Wheel), MakeEvent(T::Text)},
         {1, P::Moved, 4, false, true, false, false, true, false, 1, 1}},
        {{}, {1, P::Stationary, 0, false, true, false, false, true, false, 0, 0}},
        {{MakeEvent(T::PointerUp, 0, {15, 10}), MakeEvent(T::KeyUp, 'a')},
         {1, P::Ended, 1, false, false, true, false, false, true, 0, 0}},
        {{}, {0, P::Canceled, 0, false, false, false, false, false, false, 0, 0}},
        {{}, {0, P::Canceled, 0, false, false, false, false, false, false, 0, 0}},
        {{MakeEvent(T::PointerDown, 0, {3, 3})}, {1, P::Began, 0, true, true, false, false, false, false, 0, 0}},
        {{}, {1, P::Stationary, 0, false, true, false, false, false, false, 0, 0}},
    };
    int index = 0;
    for (const Frame& frame : frames) {
        // BeginFrame comes before the events because it drops the marks of the previous frame;
        // called after them, it would wipe the new ones.
        input.BeginFrame();
        for (const InputEvent& e : frame.events) input.Apply(e);
        const Seen seen = Read();
        const Seen& want = frame.expected;
        SCOPED_TRACE("frame " + std::to_string(index++));
        EXPECT_EQ(seen.touches, want.touches);
        // With no touch expected there is no phase or movement to compare.
        if (want.touches > 0) {
            EXPECT_EQ(seen.phase, want.phase);
            EXPECT_EQ(seen.moved, want.moved);
        }
        EXPECT_EQ(seen.down, want.down);
        EXPECT_EQ(seen.held, want.held);
        EXPECT_EQ(seen.up, want.up);
        EXPECT_EQ(seen.keyDown, want.keyDown);
        EXPECT_EQ(seen.key, want.key);
        EXPECT_EQ(seen.keyUp, want.keyUp);
        EXPECT_EQ(seen.wheel, want.wheel);
        EXPECT_EQ(seen.typed, want.typed);
    }
}
