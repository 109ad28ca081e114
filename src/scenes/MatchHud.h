#pragma once
// The match scene's interface canvas: the info banner and status strip, the capital-choice
// controls, end turn and zoom, the standings bar, the troop-count pop-up, the elimination
// notice and the end-of-match screen. The match scene builder hands in the state objects.
#include "engine/GameObject.h"

#include <vector>

class Ctrl_Map;
class Ctrl_UIGame;
class Ctrl_ZonaPlayers;
class Player;

namespace matchhud {

void BuildHud(Ctrl_UIGame& ui, Ctrl_ZonaPlayers& bar, Ctrl_Map& ctrlMap, const std::vector<Player*>& seats,
              eng::Transform* parent);

}  // namespace matchhud
