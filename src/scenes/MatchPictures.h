#pragma once
// The match scene's pictures by role: the drawn picture from assets/pictures when it ships,
// else a plain white shape made in code under the same role. Shapes and tintable pictures are
// white or grey and take the seat's colour from the tint; the other pictures keep their own.
#include "engine/Records.h"

namespace matchpics {

enum class Role {
    Badge,       // round number badge of a land
    TargetRing,  // ring around the badge of an order's target
    Capital,     // castle over a capital's badge
    ArrowHead,   // head of an order arrow, pointing up (+y)
    Soldier,     // marching figures, side view facing right (+x)
    Horse,
    Cannon,
    Spark,       // fight particle
    Sparkle,     // capital confirmation particle
    SeatDisc,    // seat-coloured disc behind a portrait
    SeatRing,    // seat-coloured ring over a portrait
};

// Makes the code-drawn shapes (once per run).
void DefineShapes();
// The picture to use for a role (looked up once per run).
const eng::Picture& For(Role role);
// Whether the role's picture is meant to be tinted (white or grey): the colour to give a
// sprite or particle of the role is `tint` then, else white so the picture keeps its colours.
bool Tintable(Role role);
eng::Color TintFor(Role role, const eng::Color& tint);

}  // namespace matchpics
