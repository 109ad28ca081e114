#pragma once
// The components whose per-frame work only follows the screen size or the canvases (their
// scaling settings, a canvas taken away): they may sleep their Update while those
// stand, and every such change wakes them all (each looks again and sleeps again when nothing
// concerns it). The screen size, a public field of the engine, is compared once a frame, as
// the update pass begins (the window and the runner set it before); a canvas tells its
// changes itself.
#include "engine/Engine.h"

namespace eng {

class Component;

class ScreenWatchers {
public:
    static void Watch(Component* c);
    static void Unwatch(Component* c);
    static void WakeAll();
    // Wakes the watchers when the screen size is not the one the last look found. Inline: the
    // world asks at every frame.
    static void NoticeScreenSize() {
        const Engine& e = Engine::Get();
        if (e.screenWidth != seenWidth_ || e.screenHeight != seenHeight_) ScreenChanged();
    }
    static void Clear();

private:
    static void ScreenChanged();
    inline static int seenWidth_ = 0, seenHeight_ = 0;
};

}  // namespace eng
