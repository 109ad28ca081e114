/*
 * Keeps one list of components and wakes their updates when the screen size changes or WakeAll is
 * called.
 */
#include "engine/ui/ScreenWatchers.h"

#include "engine/Engine.h"

#include <vector>

namespace eng {

namespace {

std::vector<Component*>& Watchers() {
    static std::vector<Component*> watchers;
    return watchers;
}

}  // namespace

void ScreenWatchers::Watch(Component* c) { Watchers().push_back(c); }

// Removes every entry for the component, even if it was watched twice.
void ScreenWatchers::Unwatch(Component* c) { std::erase(Watchers(), c); }

void ScreenWatchers::WakeAll() {
    World& world = Engine::Get().world();
    for (Component* c : Watchers()) world.WakeUpdates(c);
}

void ScreenWatchers::ScreenChanged() {
    const Engine& e = Engine::Get();
    // Recorded before waking, so the next look finds the size unchanged.
    seenWidth_ = e.screenWidth;
    seenHeight_ = e.screenHeight;
    WakeAll();
}

void ScreenWatchers::Clear() {
    Watchers().clear();
    seenWidth_ = seenHeight_ = 0;
}

}  // namespace eng
