#pragma once
// One order arrow on the map, between an origin view and a target view: a shaft bowed toward
// the viewer from badge to badge, a head at the target end and the count at the top of the
// curve; shifted aside when an opposite order shares its lane. A press on it during the order
// phase opens the edit of its order. The drawn parts are optional.
#include "engine/Component.h"
#include "engine/Records.h"
#include "engine/input/PointerEvents.h"

#include <glm/glm.hpp>

class Ctrl_MapLand;
namespace eng {
class LineRenderer;
class SpriteRenderer;
class TextMesh;
}

class Ctrl_MovTropas : public eng::Component, public eng::PointerDownHandler {
public:
    eng::Transform* flechaParent = nullptr;
    eng::SpriteRenderer* sr_flecha = nullptr;
    eng::LineRenderer* lr_flecha = nullptr;
    eng::TextMesh* txtNum = nullptr;
    int numTropas = 0;
    Ctrl_MapLand* landOrigen = nullptr;
    Ctrl_MapLand* landDestino = nullptr;
    int quality = 10;
    float worldHeight = 1.0f;
    float displace = 0.5f;
    float circleRadius = 0.5f;

    void Iniciar(Ctrl_MapLand* origen, Ctrl_MapLand* destino, int tropas);
    void Desplazar(bool moveLeft);
    void ActualizarNum(int n);
    static glm::vec3 ArrowParabola(const glm::vec3& start, const glm::vec3& end, float height, float t, bool moveLeft);

    void OnPointerDown(eng::PointerEventData& e) override;

    bool desplazado() const { return desplazado_; }

private:
    // Anchor of an order arrow on a view: its badge's second text, else the badge, else the view.
    static glm::vec3 Anchor(const Ctrl_MapLand* view);
    void Draw(const glm::vec3& start, const glm::vec3& end);
    void Colour(const eng::Color& c, bool material);
    bool desplazado_ = false;
};
