#include "engine/ui/ScreenWatchers.h"

#include "engine/Engine.h"

#include <vector>

namespace eng {

namespace {

struct Watching {
    std::vector<Component*> watchers;
    int seenWidth = 0, seenHeight = 0;
};

Watching& State() {
    static Watching state;
    return state;
}

}  // namespace

void ScreenWatchers::Watch(Component* c) { State().watchers.push_back(c); }

void ScreenWatchers::Unwatch(Component* c) { std::erase(State().watchers, c); }

void ScreenWatchers::WakeAll() {
    World& world = Engine::Get().world();
    for (Component* c : State().watchers) world.WakeUpdates(c);
}

void ScreenWatchers::NoticeScreenSize() {
    const Engine& e = Engine::Get();
    Watching& state = State();
    if (e.screenWidth == state.seenWidth && e.screenHeight == state.seenHeight) return;
    state.seenWidth = e.screenWidth;
    state.seenHeight = e.screenHeight;
    WakeAll();
}

void ScreenWatchers::Clear() { State() = Watching{}; }

}  // namespace eng
