#pragma once
// The tutorial's pointing hand: shows where to tap next. Outside tutorial matches it stays
// hidden; once its help has ended it takes no new position for the rest of the match.
#include "engine/Component.h"

#include <glm/glm.hpp>

#include <vector>

class Ctrl_ManoTutoClick : public eng::Component {
public:
    std::vector<glm::vec2> fingerPos;   // preset anchored positions of the hand
    bool endHelp = false;

    // Places the hand at preset position pos and shows it (tutorial matches only).
    void SetupHandPos(int pos, bool endHelp);
    // Hides the hand; works also after its help has ended.
    void HideClick();
    bool HasEnded() const { return endHelp; }
};
