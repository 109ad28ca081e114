/*
 * Builds order records whose team is the origin land's owner at construction, or -1 without a view
 * or land.
 */
#include "match/rules/TrevaskStructs.h"

#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"

namespace {
int OwnerOf(const Ctrl_MapLand* view) {
    return (view && view->landData) ? view->landData->currentTeamId : -1;
}
}  // namespace

CombatDataOstrane::CombatDataOstrane(Ctrl_MapLand* from, Ctrl_MapLand* to, int soldiers)
    : fromLand(from), toLand(to), moveSoldiers(soldiers), team(OwnerOf(from)) {}

// The copy starts unresolved, and its team can differ from other.team if the origin has changed
// hands since.
CombatDataOstrane::CombatDataOstrane(const CombatDataOstrane& other)
    : fromLand(other.fromLand),
      toLand(other.toLand),
      moveSoldiers(other.moveSoldiers),
      counterWave(other.counterWave),
      team(OwnerOf(other.fromLand)) {}
