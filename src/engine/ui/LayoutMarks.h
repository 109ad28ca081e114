#pragma once
// What layout passes and the counting of layout changes note on each rect, so that a pass can
// leave alone a part of the tree in which nothing changed since it was last laid out. Passes are
// numbered (serials); a change notes the running serial on the rect it touched and every rect
// above it.
#include "engine/ui/Rect.h"

#include <cstdint>

namespace eng {

struct LayoutMarks {
    std::uint64_t changedIn = 0;         // the serial at the latest change at or below this rect
    std::uint64_t valuesChangedIn = 0;   // the serial at the latest change of this rect's own values
    std::uint64_t visitedIn = 0;   // the serial of the latest pass that laid this rect out; 0: none
    Rect parentRect;               // the parent rect that pass worked from
    bool plainBelow = false;       // that pass met no enabled safe area, fitter or group at or below
};

}  // namespace eng
