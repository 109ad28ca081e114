#pragma once
// The match scene's pictures by name: the drawn picture from assets/pictures when the artists
// have shipped it, else a plain shape made in code under the same role (badge circle, ring,
// capital castle, arrow head, soldier, horse, cannon, spark).
#include "engine/Records.h"

namespace matchpics {

enum class Role { Circle, Ring, Castle, ArrowHead, Soldier, Horse, Cannon, Spark };

// Makes the code-drawn shapes (once per run).
void DefineShapes();
// The picture to use for a role.
eng::Picture For(Role role);

}  // namespace matchpics
