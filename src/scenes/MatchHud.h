#pragma once
// The match scene's interface canvas: the info banner with its touch zone and avatar, the
// status strip, the capital-choice controls, end turn, zoom and exit, the recruit card panel,
// the standings bar, the troop-count pop-up, the tutorial hand, the elimination notice, the
// end-of-match screen with its podium, the exit popup and the rating popup. The match scene
// builder hands in the state objects.
#include "engine/GameObject.h"

#include <vector>

class Ctrl_Map;
class Ctrl_UIGame;
class Ctrl_ZonaPlayers;
class Player;

namespace matchhud {

// Builds the canvas under `parent`; returns the standings bar (one icon per seat).
Ctrl_ZonaPlayers* BuildHud(Ctrl_UIGame& ui, Ctrl_Map& ctrlMap, const std::vector<Player*>& seats,
                           eng::Transform* parent);

}  // namespace matchhud
