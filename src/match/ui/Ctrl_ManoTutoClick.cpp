/*
 * Places the hand either at a preset interface spot or over a map object, which FixedUpdate then
 * tracks through clickToFollow. The two modes exclude each other, as a preset clears the followed
 * object. A call with end set still takes effect itself, but Refuses turns down the later ones,
 * and HideClick does not lift that.
 */
#include "match/ui/Ctrl_ManoTutoClick.h"

#include "engine/GameObject.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "match/rules/Ctrl_GamePlayLoop.h"

bool Ctrl_ManoTutoClick::Refuses() const {
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    return endHelp || !loop || !loop->TUTORIAL_MODE;
}

void Ctrl_ManoTutoClick::SetupHandPos(int pos, bool end) {
    if (Refuses()) return;
    clickToFollow = eng::Ref<eng::GameObject>();
    endHelp = end;
    // An index outside the presets leaves the hand where it was but still shows it.
    if (rt && pos >= 0 && pos < static_cast<int>(fingerPos.size()))
        rt->SetAnchoredPosition(fingerPos[static_cast<std::size_t>(pos)]);
    gameObject()->SetActive(true);
}

void Ctrl_ManoTutoClick::SetupHandAtTransform(eng::GameObject* objectToFollow, glm::vec2 /*offset*/, bool end) {
    if (Refuses()) return;
    clickToFollow = eng::Ref<eng::GameObject>(objectToFollow);
    endHelp = end;
    gameObject()->SetActive(true);
    // Placed at once, so the hand does not show at its old spot until the next fixed step.
    Follow();
}

void Ctrl_ManoTutoClick::HideClick() {
    clickToFollow = eng::Ref<eng::GameObject>();
    gameObject()->SetActive(false);
}

void Ctrl_ManoTutoClick::FixedUpdate() { Follow(); }

void Ctrl_ManoTutoClick::Follow() {
    eng::GameObject* target = clickToFollow.Get();
    const eng::SceneCamera* camera = eng::SceneCamera::main();
    if (!target || !camera || !rt || !canvasParent) return;
    // The position goes from world to screen to canvasParent's local space; if either conversion
    // fails the hand keeps its last place.
    const auto screen = camera->WorldToScreenPoint(target->transform.position());
    if (!screen) return;
    glm::vec2 local;
    if (eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasParent, glm::vec2(screen->x, screen->y), local))
        rt->SetAnchoredPosition(local);
}
