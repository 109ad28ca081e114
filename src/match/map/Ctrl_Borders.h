#pragma once
// The line between two neighbouring lands: shown in the owner's icon colour while both lands
// belong to the same seat, hidden otherwise. It follows the owner changes the match announces.
#include "engine/Component.h"

#include <vector>

class LandOstrane;
namespace eng {
class OutlineRenderer;
}

class Ctrl_Borders : public eng::Component {
public:
    std::vector<LandOstrane*> landData;   // the two lands the line separates
    eng::OutlineRenderer* frontera = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateFrontera(LandOstrane* updatedItem);
    // Whether the land is one of the two this line separates.
    bool Separates(const LandOstrane* land) const {
        for (const LandOstrane* l : landData)
            if (l == land) return true;
        return false;
    }

    // Times the line was recoloured or hidden (a refresh that changed nothing is skipped).
    int refreshes() const { return refreshes_; }

private:
    int shownOwner_ = -2;   // owner whose colour the line shows, -1 hidden, -2 scene state
    int refreshes_ = 0;
};
