#pragma once
// A running count of the changes that can resize a UI rect or change what a layout pass
// produces: rect values (anchors, pivot, size), layout elements' settings, canvas scaling, the
// screen size, and for objects with a rect (or, for moves, with one below them) their parents,
// sibling order, active flags, which components they have and whether those are enabled. Changes to the
// world's other objects do not count. Rects remember their size while it stands,
// and a canvas skips its layout pass while it (and what its last pass measured) stands.
// Changes made by a layout pass itself count too, so the pass after one that moved
// something runs again and settles exactly as before.
#include "engine/Engine.h"

#include <cstdint>

namespace eng {

class Component;
class GameObject;
class RectTransform;

class LayoutInputs {
public:
    // Inline: rects ask for it at every look.
    static std::uint64_t Version() {
        // The screen size is a public field of the engine: its changes are noticed here.
        const Engine& e = Engine::Get();
        ScreenSize& seen = SeenScreen();
        if (e.screenWidth != seen.width || e.screenHeight != seen.height) {
            seen = {e.screenWidth, e.screenHeight};
            Changed();
        }
        return Own();
    }
    // A change that is not placed on one part of the tree: every part is laid out again.
    static void Changed() {
        Count();
        Everywhere() = Serial();
    }
    // What a rect's size depends on besides its own values: every change counts here except
    // the own values of a rect no other rect sits in (one cell of a list resized or re-anchored
    // leaves the rects of its parent and neighbours as they were).
    static std::uint64_t ShapesVersion() {
        Version();   // notices a new screen size
        return Shapes();
    }
    // A rect's own values (anchors, pivot, size) changed.
    static void ChangedRectValues(const GameObject& object);
    // The same, told by the rect itself (no look-up of the object's rect).
    static void ChangedRectValues(const RectTransform& rect);
    // For changes whose relevance depends on the object: only objects with a rect count.
    static void ChangedOn(const GameObject& object);
    // The same for what only layout passes read (an object's activity, sibling order, a layout
    // element's values): no rect's size follows from these but through a pass, which sets the
    // sizes it finds, so the remembered sizes stand.
    static void ChangedArrangementOn(const GameObject& object);
    // A rect destroyed with its object (and all below it): a change where it sat.
    static void ChangedAtRemovedRect(const RectTransform& rect);
    // For a move in the hierarchy: counts when the object or one below it has a rect.
    static void ChangedUnder(const GameObject& object);

    // The number of changes counted so far (without the screen-size check of Version()): a layout
    // pass compares it before and after its own writes.
    static std::uint64_t ChangeCount() { return Own(); }
    // The same for the shapes version.
    static std::uint64_t ShapesCount() { return Shapes(); }

    // Layout passes are numbered: each starts a new serial, and changes are noted on the rects
    // they touch (and those above) with the serial of the pass that ran last (see LayoutMarks).
    static std::uint64_t PassSerial() { return Serial(); }
    static void StartPass() { ++Serial(); }
    // The serial at the latest change that was not placed on one part of the tree.
    static std::uint64_t EverywhereChangedIn() { return Everywhere(); }

    // A component whose late handler has nothing to do while the rects' sizes stand can sleep
    // (leave the late pass) until the shapes version moves (every change that can resize a rect
    // but a change of its own values), or until WakeSleepers is called by whatever else it
    // follows (a watched rect's own values, a watched label's text or font size). Only an awake
    // component is put to sleep (from its own late handler); asleep, it is in a list until woken,
    // and one destroyed asleep must be forgotten (ForgetSleeper in its OnDestroy).
    static void SleepUntilChange(Component& c);
    static void ForgetSleeper(Component& c);
    static void WakeSleepers() {
        if (HaveSleepers()) WakeAllSleepers();
    }

private:
    static void Count() {
        ++Own();
        CountShapes();
    }
    // One more change of what rects' sizes depend on besides their own values: it wakes the sleepers.
    static void CountShapes() {
        ++Shapes();
        WakeSleepers();
    }
    static bool& HaveSleepers() {
        static bool any = false;
        return any;
    }
    static void WakeAllSleepers();
    // Notes the change on the object's rect (or the nearest one above it) and every rect above;
    // returns that rect.
    static const RectTransform* MarkChangedAt(const GameObject& object);
    // Notes the change on `rt` and every rect above.
    static void MarkChangedFrom(const RectTransform& rt);
    // What a change of a rect's values counts besides the marks.
    static void CountRectValues(const GameObject& object);
    static std::uint64_t& Serial() {
        static std::uint64_t serial = 1;
        return serial;
    }
    static std::uint64_t& Everywhere() {
        static std::uint64_t serial = 0;
        return serial;
    }
    struct ScreenSize {
        int width = 0, height = 0;
    };
    static ScreenSize& SeenScreen() {
        static ScreenSize seen;
        return seen;
    }
    static std::uint64_t& Own() {
        static std::uint64_t count = 0;
        return count;
    }
    static std::uint64_t& Shapes() {
        static std::uint64_t count = 0;
        return count;
    }
};

}  // namespace eng
