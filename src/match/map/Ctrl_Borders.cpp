#include "match/map/Ctrl_Borders.h"

#include "engine/GameObject.h"
#include "engine/scene/OutlineRenderer.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"

#include <algorithm>

namespace {

// The enabled lines, in the order they were enabled. One listener of the owner-change event
// hands each change to the lines along the changed land only, in that order (as if every
// line listened itself). A line that leaves during a change is blanked and dropped after it.
struct EnabledBorders {
    std::vector<Ctrl_Borders*> lines;
    int dispatching = 0;
    bool blanks = false;

    void Add(Ctrl_Borders* line) {
        if (Empty()) Ctrl_GamePlayLoop::OnTeamChange.Subscribe(this, [this](LandOstrane* land) { Dispatch(land); });
        lines.push_back(line);
    }
    void Remove(Ctrl_Borders* line) {
        auto it = std::find(lines.begin(), lines.end(), line);
        if (it == lines.end()) return;
        if (dispatching > 0) {
            *it = nullptr;
            blanks = true;
        } else {
            lines.erase(it);
        }
        if (Empty()) Ctrl_GamePlayLoop::OnTeamChange.Unsubscribe(this);
    }
    bool Empty() const {
        return std::none_of(lines.begin(), lines.end(), [](const Ctrl_Borders* l) { return l != nullptr; });
    }
    void Dispatch(LandOstrane* land) {
        ++dispatching;
        const std::size_t n = lines.size();   // lines enabled during the change hear the next one
        for (std::size_t i = 0; i < n; ++i) {
            Ctrl_Borders* line = lines[i];
            if (line && line->Separates(land)) line->UpdateFrontera(land);
        }
        if (--dispatching == 0 && blanks) {
            lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());
            blanks = false;
        }
    }
};

EnabledBorders& Enabled() {
    static EnabledBorders enabled;
    return enabled;
}

}  // namespace

void Ctrl_Borders::Awake() {
    if (!frontera) frontera = GetComponent<eng::OutlineRenderer>();
}

void Ctrl_Borders::OnEnable() { Enabled().Add(this); }

void Ctrl_Borders::OnDisable() { Enabled().Remove(this); }

void Ctrl_Borders::UpdateFrontera(LandOstrane* updatedItem) {
    if (landData.size() != 2 || !landData[0] || !landData[1]) return;
    if (!Separates(updatedItem)) return;
    const int a = landData[0]->currentTeamId, b = landData[1]->currentTeamId;
    const int owner = (a == b && a != -1) ? a : -1;
    if (owner == shownOwner_) return;   // the same look again (a count animation re-sets the owner)
    shownOwner_ = owner;
    ++refreshes_;
    if (!frontera) return;
    if (owner >= 0 && Ctrl_GamePlayLoop::Instance) {
        frontera->SetAllSegments(true, Ctrl_GamePlayLoop::Instance->GetNumTeamColor(owner));
        frontera->SetEnabled(true);
    } else {
        frontera->SetEnabled(false);
    }
}
