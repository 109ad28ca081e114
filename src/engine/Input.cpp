/*
 * Folds a stream of input events into state that game code polls through static getters.
 * BeginFrame clears what belongs to one frame, Apply then adds the new events, and the getters
 * read the instance held by the Engine. BeginFrame has to come before the frame's events, or it
 * would wipe the presses, releases, wheel and text they just set. Held keys, the held pointer and
 * the mouse position carry over from frame to frame.
 */
#include "engine/Input.h"

#include "engine/Engine.h"

#include <algorithm>

namespace eng {

Input& Input::Current() { return Engine::Get().input(); }

void Input::BeginFrame() {
    // Most frames there is no touch to mark stationary or drop, and nothing of the last frame to clear.
    if (touches_.empty() && keysDown_.empty() && keysUp_.empty() && !pointerDown_ && !pointerUp_ && wheel_ == 0.0f &&
        text_.empty())
        return;
    // Drop ended touches, mark the rest stationary until an event moves them.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    // A touch that began last frame turns Stationary here too, and its delta restarts at zero
    // because Apply only adds to it.
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    keysDown_.clear();
    keysUp_.clear();
    pointerDown_ = pointerUp_ = false;
    wheel_ = 0.0f;
    text_.clear();
}

void Input::Apply(const InputEvent& e) {
    auto find = [&](int id) {
        return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    };
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            auto it = find(e.pointerId);
            // A second down for a known id restarts its entry in place, so an id never has two
            // entries.
            if (it == touches_.end()) touches_.push_back(Touch{e.pointerId, e.position, {0, 0}, TouchPhase::Began});
            else *it = Touch{e.pointerId, e.position, {0, 0}, TouchPhase::Began};
            if (e.pointerId == 0) {
                pointerHeld_ = pointerDown_ = true;
                mouse_ = e.position;
            }
            break;
        }
        case InputEvent::Type::PointerMove: {
            auto it = find(e.pointerId);
            if (it != touches_.end()) {
                // Moves within a frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that starts and moves in the same frame still reads as Began.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
            if (e.pointerId == 0) mouse_ = e.position;
            break;
        }
        case InputEvent::Type::PointerUp: {
            auto it = find(e.pointerId);
            if (it != touches_.end()) {
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // The entry stays listed so the game can see the end; the next BeginFrame drops
                // it.
                it->phase = TouchPhase::Ended;
            }
            if (e.pointerId == 0) {
                pointerHeld_ = false;
                pointerUp_ = true;
                mouse_ = e.position;
            }
            break;
        }
        case InputEvent::Type::Wheel: wheel_ += e.wheel; break;
        case InputEvent::Type::KeyDown:
            // Repeated downs of a held key are not new presses, so this test must precede the
            // insert into keysHeld_.
            if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
            keysHeld_.insert(e.key);
            break;
        case InputEvent::Type::KeyUp:
            keysHeld_.erase(e.key);
            // A key tapped within one frame ends up in both keysDown_ and keysUp_ but is no longer
            // held.
            keysUp_.insert(e.key);
            break;
        case InputEvent::Type::Text: text_ += e.text; break;
        default: break;
    }
}

// Forgets held keys and live touches as well, without reporting any release.
void Input::Clear() { *this = Input(); }

int Input::touchCount() { return static_cast<int>(Current().touches_.size()); }
Touch Input::GetTouch(int index) {
    auto& t = Current().touches_;
    // An index out of range yields a default Touch (finger 0, Began), so compare with touchCount()
    // first.
    return (index >= 0 && index < static_cast<int>(t.size())) ? t[static_cast<std::size_t>(index)] : Touch{};
}
bool Input::GetMouseButton(int button) { return button == 0 && Current().pointerHeld_; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().pointerDown_; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().pointerUp_; }
glm::vec2 Input::mousePosition() { return Current().mouse_; }
float Input::mouseScrollDelta() { return Current().wheel_; }
// Nearly always asked with no key in the set: the size answers without hashing.
bool Input::GetKey(int key) {
    const auto& keys = Current().keysHeld_;
    return !keys.empty() && keys.count(key) > 0;
}
bool Input::GetKeyDown(int key) {
    const auto& keys = Current().keysDown_;
    return !keys.empty() && keys.count(key) > 0;
}
bool Input::GetKeyUp(int key) {
    const auto& keys = Current().keysUp_;
    return !keys.empty() && keys.count(key) > 0;
}
// Refers to the live buffer, which the next BeginFrame empties; copy it to keep the text.
const std::string& Input::inputString() { return Current().text_; }

}  // namespace eng
