#pragma once
// A scripted human seat for headless matches (tests, benchmarks, the soak program). It acts
// only through the operations the match interface calls: a capital tap and its confirmation,
// recruit drops on own lands, order entry by taps and the troop count, end of turn, and the
// close of every elimination notice.
//
// It plays a plain, deterministic game: it keeps every capital candidate it holds stronger
// than the largest force one seat can bring against it, masses recruits where they are needed
// or where the next capture is prepared, takes candidates first (neutral ones and enemy
// capitals) and otherwise the cheapest lands on the way to them, and pushes the troops of
// quiet lands toward the front.
#include "engine/Component.h"
#include "match/rules/TrevaskStructs.h"

#include <vector>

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

    bool capitalClicked_ = false;
    bool confirmed_ = false;
    int ordersRound_ = -1;
    struct PendingOrder {
        Ctrl_MapLand* from;
        Ctrl_MapLand* to;
        int troops;
    };
    std::vector<PendingOrder> pending_;
    bool passed_ = false;
};
