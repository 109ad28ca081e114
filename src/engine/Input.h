#pragma once
// Input as the game reads it: pointers (the mouse is pointer 0; touches keep their
// finger ids), keys held and pressed this frame, and the wheel. Screen coordinates
// are in pixels with y growing upward from the bottom-left corner. Events come
// from the back end (or from tests) as one stream of InputEvents.
#include <glm/glm.hpp>

#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

// Key codes: printable keys are their lower-case character; the rest below.
namespace Key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;   // also the phone's back key
inline constexpr int Space = 32;
inline constexpr int Delete = 127;
inline constexpr int Right = 0x4000004F;
inline constexpr int Left = 0x40000050;
inline constexpr int Down = 0x40000051;
inline constexpr int Up = 0x40000052;
}  // namespace Key

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text, Focus, Pause, Quit, Resize };
    Type type = Type::PointerMove;
    int pointerId = 0;
    glm::vec2 position{0.0f};
    float wheel = 0.0f;
    int key = 0;
    bool flag = false;     // Focus: gained; Pause: paused
    std::string text;
    int width = 0, height = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Polling, as game code reads it during a frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static float mouseScrollDelta();
    static bool GetKey(int key);
    static bool GetKeyDown(int key);
    static bool GetKeyUp(int key);
    static const std::string& inputString();   // text typed this frame

    // Frame loop side.
    void BeginFrame();
    void Apply(const InputEvent& e);
    void Clear();

    static Input& Current();

private:
    std::vector<Touch> touches_;
    std::unordered_set<int> keysHeld_, keysDown_, keysUp_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    glm::vec2 mouse_{0.0f};
    float wheel_ = 0.0f;
    std::string text_;
};

}  // namespace eng
