#pragma once
// A scripted human seat for headless matches (tests, benchmarks, the soak program). It acts
// only through the operations the match interface calls: a capital tap and its confirmation,
// recruit drops on own lands, order entry by taps and the troop count, end of turn, and the
// close of every elimination notice.
#include "engine/Component.h"
#include "match/rules/TrevaskStructs.h"

class Ctrl_MapLand;
class LandOstrane;

class ScriptedHuman : public eng::Component {
public:
    void Update() override;

    // What a recruit card drop does: n recruits onto an own land's provisional troops.
    static bool DropRecruits(Ctrl_MapLand* view, int n);
    // Enters one order by taps and the selector's count; false when the interface refuses it.
    static bool EnterOrder(Ctrl_MapLand* from, Ctrl_MapLand* to, int troops);

private:
    void PickCapital();
    void PlaceRecruits();
    void DrawOrders();
    LandOstrane* BestFrontierLand() const;

    bool capitalClicked_ = false;
    bool confirmed_ = false;
    int ordersRound_ = -1;
};
