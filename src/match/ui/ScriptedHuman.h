#pragma once
// A scripted human seat for headless matches (tests, benchmarks, the soak program). It acts
// only through the operations the match interface calls: a tap on each info banner, a capital
// tap and the confirm button, recruit cards dragged onto own lands (one drop at a time, as a
// finger would), order entry by taps and the troop count, the end-turn button, and a tap on
// every elimination notice.
//
// It plays a plain, deterministic game: it keeps every capital candidate it holds stronger
// than the largest force one seat can bring against it, masses recruits where they are needed
// or where the next capture is prepared, takes candidates first (neutral ones and enemy
// capitals) and otherwise the cheapest lands on the way to them, and pushes the troops of
// quiet lands toward the front.
#include "engine/Component.h"
#include "match/rules/TrevaskStructs.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

class Ctrl_MapLand;
class Ctrl_UnitDrag;
class LandOstrane;

class ScriptedHuman : public eng::Component {
public:
    // Seconds it looks at every banner, notice and card panel before it acts (tools that
    // take pictures of them); 0 acts at once.
    float patience = 0.0f;

    void Update() override;

    // Drags one recruit card onto a land view; false when the card refuses the drag.
    static bool DropCard(Ctrl_UnitDrag* card, Ctrl_MapLand* view);
    // The card that places n of the recruits left: all of them, or the largest fixed card
    // not above n; none while no card fits.
    static Ctrl_UnitDrag* CardFor(int n);
    // Enters one order by taps and the selector's count; false when the interface refuses it.
    static bool EnterOrder(Ctrl_MapLand* from, Ctrl_MapLand* to, int troops);

private:
    void PickCapital();
    void PlaceRecruits();
    void DrawOrders();

    void TapBannerAndNotices();
    // True once `what` has stood for `patience` seconds.
    bool Waited(const std::string& what);
    std::string waitingFor_;
    float waitingSince_ = 0.0f;

    // The round's planned recruit drops still to make: (land view, recruits).
    std::deque<std::pair<Ctrl_MapLand*, int>> drops_;
    int dropsRound_ = -1;
    const void* tappedNotice_ = nullptr;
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
