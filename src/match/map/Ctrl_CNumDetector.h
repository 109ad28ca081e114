#pragma once
// The number badge of one land view: the shown troop count on a round badge, the capital
// mark, the target marker, the capital avatar shown during the capital choice, and the
// target test for orders drawn from its view. The drawn parts are optional (headless rule
// tests build badges without them).
#include "engine/Component.h"
#include "engine/Records.h"
#include "engine/anim/Tween.h"
#include "engine/input/PointerEvents.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class Ctrl_MapLand;
class Player;
namespace eng {
class LineRenderer;
class SpriteRenderer;
class TextMesh;
}

class Ctrl_CNumDetector : public eng::Component,
                          public eng::PointerDownHandler,
                          public eng::PointerUpHandler,
                          public eng::DragHandler {
public:
    Ctrl_MapLand* mapLand = nullptr;
    bool dragging = false;
    eng::GameObject* goPlayer = nullptr;
    eng::GameObject* goNeutral = nullptr;          // the badge body, it pops
    std::vector<eng::TextMesh*> lTxts;             // the number texts, entry 1 anchors order arrows
    eng::SpriteRenderer* srFondo = nullptr;        // badge background
    eng::Color colorFondoIni;                      // background as placed: the neutral look
    eng::SpriteRenderer* srFlechaObjAct = nullptr; // target marker
    eng::SpriteRenderer* srCapital = nullptr;      // capital mark, shown on capitals
    eng::GameObject* startingCapitalPlayer = nullptr;
    eng::SpriteRenderer* playerSprite = nullptr;
    eng::SpriteRenderer* borderSprite = nullptr;
    eng::SpriteRenderer* bgSprite = nullptr;
    eng::GameObject* goPartSelectCapital = nullptr;
    eng::LineRenderer* lrFlechaDrag = nullptr;     // the line that follows the finger during a drag

    // Layer of the land views' touch areas, the only layer the drop test looks at.
    static constexpr int kLandLayerMask = 1 << 6;

    void Awake() override;

    void SetNum(int num);
    bool LandObjetivoValido(const Ctrl_MapLand* lObj) const;
    void ShowCapitalPlayer(Player* p);
    void HideCapital();
    void AnimacionEscala();
    void ParticulasSelectCapital();
    // The owner's look: white badge and owner-coloured numbers, or the neutral look.
    void ShowOwnerLook(const Player* owner);
    void ShowTargetMark(bool on, bool capitalColour);
    void ComprobarMovimientoValido();

    // A press on the badge is a press on its view; a drag from an own land's badge draws an order.
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;

    int shownNumber() const { return shownNumber_; }
    Player* capitalPlayer() const { return capitalPlayer_; }
    int pops() const { return pops_; }

private:
    void ShowCapitalMark();
    bool CapitalShown() const;
    // Whether every text, colour and switch SetNum writes already shows shownNumber_ for this owner.
    bool LooksShown(const Player* owner) const;
    void FollowFinger(glm::vec2 screen);
    glm::vec2 pointer_{0.0f};
    int shownNumber_ = -1;
    std::string shownDigits_;   // shownNumber_ written in decimal
    Player* capitalPlayer_ = nullptr;
    int pops_ = 0;
    eng::TweenPtr popTween_;   // the last swell of the body, played again while it runs
};
