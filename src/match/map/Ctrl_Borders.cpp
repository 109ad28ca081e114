#include "match/map/Ctrl_Borders.h"

#include "engine/GameObject.h"
#include "engine/scene/OutlineRenderer.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"

#include <algorithm>

void Ctrl_Borders::Awake() {
    if (!frontera) frontera = GetComponent<eng::OutlineRenderer>();
}

void Ctrl_Borders::OnEnable() {
    Ctrl_GamePlayLoop::OnTeamChange.Subscribe(this, [this](LandOstrane* land) { UpdateFrontera(land); });
}

void Ctrl_Borders::OnDisable() { Ctrl_GamePlayLoop::OnTeamChange.Unsubscribe(this); }

void Ctrl_Borders::UpdateFrontera(LandOstrane* updatedItem) {
    if (landData.size() != 2 || !landData[0] || !landData[1]) return;
    if (std::find(landData.begin(), landData.end(), updatedItem) == landData.end()) return;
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
