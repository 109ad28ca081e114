#include "match/ui/Ctrl_ManoTutoClick.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "match/rules/Ctrl_GamePlayLoop.h"

void Ctrl_ManoTutoClick::SetupHandPos(int pos, bool end) {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (endHelp || !loop || !loop->TUTORIAL_MODE) return;
    endHelp = end;
    if (pos >= 0 && pos < static_cast<int>(fingerPos.size()))
        if (auto* rt = GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition(fingerPos[static_cast<std::size_t>(pos)]);
    gameObject()->SetActive(true);
}

void Ctrl_ManoTutoClick::HideClick() { gameObject()->SetActive(false); }
