#pragma once
// The components whose per-frame work only follows the screen size or the canvases (their
// scaling settings, a canvas taken away): they may sleep their Update while those
// stand, and every such change wakes them all (each looks again and sleeps again when nothing
// concerns it). The screen size, a public field of the engine, is compared once a frame, as
// the update pass begins (the window and the runner set it before); a canvas tells its
// changes itself.
namespace eng {

class Component;

class ScreenWatchers {
public:
    static void Watch(Component* c);
    static void Unwatch(Component* c);
    static void WakeAll();
    // Wakes the watchers when the screen size is not the one the last look found.
    static void NoticeScreenSize();
    static void Clear();
};

}  // namespace eng
