#pragma once
// One recruit card: a fixed number of troops, or all the recruits left (the `all` card). The
// player drags its drag image onto an own land of the map; an accepted drop jumps onto the
// land and moves the troops there, anything else sends the image home.
#include "engine/Component.h"
#include "engine/input/PointerEvents.h"

#include <glm/glm.hpp>

namespace eng {
class Animator;
class Canvas;
class CanvasGroup;
class Image;
class SceneCamera;
class Text;
}
class Ctrl_MapLand;

class Ctrl_UnitDrag : public eng::Component,
                      public eng::PointerDownHandler,
                      public eng::PointerUpHandler,
                      public eng::BeginDragHandler,
                      public eng::DragHandler,
                      public eng::EndDragHandler {
public:
    int iValor = 1;
    bool all = false;
    bool disponible = true;
    eng::Text* txtNum = nullptr;
    eng::Image* sImagen = nullptr;
    eng::Image* sImagen1 = nullptr;
    eng::GameObject* goCartaDrag = nullptr;
    // The drag image's home, in the card's own space (stays right when the window resizes).
    glm::vec3 vPosImgInit{0.0f};
    bool dragging = false;
    eng::GameObject* goTutoDrag = nullptr;

    void OnEnable() override;
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    void SetDisponible(bool available);
    void ActualizarDisponible(int iUnitsLeft);
    void Pintar();
    void MostrarTutoDrag(bool mostrar);
    // The end of a drag over a land view (none: over nothing): the drop the ray cast found.
    void DropOn(Ctrl_MapLand* view);
    // The drag image is on its way home or onto a land.
    bool enVuelo() const { return enVuelo_; }

    // Where a viewport, screen or world position lies on a canvas (its centre as origin).
    static glm::vec3 ViewportToCanvasPosition(const eng::Canvas& canvas, glm::vec3 viewportPosition);
    static glm::vec3 ScreenToCanvasPosition(const eng::Canvas& canvas, glm::vec3 screenPosition);
    static glm::vec3 WorldToCanvasPosition(const eng::Canvas& canvas, glm::vec3 worldPosition,
                                           const eng::SceneCamera* camera = nullptr);

private:
    void Drop(glm::vec2 screenPoint);
    void AcceptDrop(Ctrl_MapLand* view);
    void RejectDrop();
    void GoHome();
    bool LocalPoint(glm::vec2 screenPoint, glm::vec2& local) const;

    bool homeRecorded_ = false;
    bool enVuelo_ = false;
};
