/*
 * Places and colours an order arrow from the anchors of two views. Iniciar has to come first,
 * because it stores the views and the count that Desplazar and Draw read later. Both compute the
 * trimmed ends afresh, so repeated shifts do not add up, and hand them to Draw, which takes shaft,
 * head and number position from one curve.
 */
#include "match/map/Ctrl_MovTropas.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextMesh.h"
#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

// The bow is subtracted from z and peaks at t = 0.5, where 4 * t * (1 - t) is 1. With both ends at
// z 0 and height 1, t = 0.25 gives z -0.75 and t = 0.5 gives -1; at t 0 and 1 the point is the end
// itself.
glm::vec3 Ctrl_MovTropas::ArrowParabola(const glm::vec3& start, const glm::vec3& end, float height, float t,
                                        bool /*moveLeft*/) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 p = start + (end - start) * c;
    p.z += -4.0f * (std::max(start.z, end.z) + height) * t * (1.0f - t);
    return p;
}

glm::vec3 Ctrl_MovTropas::Anchor(const Ctrl_MapLand* view) {
    if (!view) return glm::vec3(0.0f);
    if (const Ctrl_CNumDetector* badge = view->numDetector) {
        if (badge->lTxts.size() > 1) return badge->lTxts[1]->transform().position();
        return badge->transform().position();
    }
    return view->transform().position();
}

void Ctrl_MovTropas::Colour(const eng::Color& c, bool material) {
    if (sr_flecha) sr_flecha->color = c;
    if (lr_flecha) {
        lr_flecha->startColor = c;
        lr_flecha->endColor = c;
        if (material) lr_flecha->materials.main().color = c;
    }
    if (txtNum) txtNum->color = eng::Color::White();
}

void Ctrl_MovTropas::Iniciar(Ctrl_MapLand* origen, Ctrl_MapLand* destino, int tropas) {
    landOrigen = origen;
    landDestino = destino;
    numTropas = tropas;
    if (origen && origen->player) Colour(origen->player->colorArrow, true);
    const glm::vec3 a = Anchor(origen), b = Anchor(destino);
    const float length = glm::length(a - b);
    // dir points from the target back to the origin, so subtracting it trims the start and adding
    // it trims the end: anchors at x 0 and 4 with radius 0.5 draw from 0.5 to 3.5. Coinciding
    // anchors get a zero dir instead of a division by zero.
    const glm::vec3 dir = length > 0.00001f ? (a - b) / length : glm::vec3(0.0f);
    Draw(a - dir * circleRadius, b + dir * circleRadius);
    gameObject()->SetActive(true);
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lMovTropas.push_back(this);
    if (origen) origen->ActualizarFlechasPorMovimiento();
}

void Ctrl_MovTropas::Desplazar(bool moveLeft) {
    if (!moveLeft) return;
    desplazado_ = true;
    if (landOrigen && landOrigen->player) Colour(landOrigen->player->colorBordes, false);
    const glm::vec3 a = Anchor(landOrigen), b = Anchor(landDestino);
    const float length = glm::length(a - b);
    const glm::vec3 dir = length > 0.00001f ? (a - b) / length : glm::vec3(0.0f);
    // A quarter turn of dir in the xy plane. The opposite order has the opposite dir and so the
    // opposite side: dir (-1, 0) shifts toward -y, dir (1, 0) toward +y.
    const glm::vec3 side(-dir.y, dir.x, dir.z);
    Draw(a - dir * circleRadius + side * displace, b + dir * circleRadius + side * displace);
    gameObject()->SetActive(true);
    if (landOrigen) landOrigen->ActualizarFlechasPorMovimiento();
}

void Ctrl_MovTropas::Draw(const glm::vec3& start, const glm::vec3& end) {
    const glm::vec3 mid = ArrowParabola(start, end, worldHeight, 0.5f, false);
    transform().SetPosition(mid);
    if (txtNum) {
        txtNum->SetText(std::to_string(numTropas));
        txtNum->transform().SetPosition(mid + glm::vec3(0.0f, 0.0f, -0.05f));
    }
    // At least two points, since the curve parameter divides by points - 1.
    const int points = std::max(quality, 2);
    glm::vec3 last = end;
    if (lr_flecha) {
        lr_flecha->useWorldSpace = true;
        lr_flecha->positions.clear();
        lr_flecha->positions.reserve(static_cast<std::size_t>(points));
        for (int i = 0; i < points; ++i)
            lr_flecha->positions.push_back(
                ArrowParabola(start, end, worldHeight, static_cast<float>(i) / static_cast<float>(points - 1), false));
        last = lr_flecha->positions.back();
    }
    if (flechaParent) {
        // The head looks from the top of the curve toward the shaft's end, the arrow's own
        // forward axis as its up; the picture under it is turned to lie along that way.
        const glm::vec3 forward = transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        flechaParent->SetPosition(last);
        flechaParent->SetRotation(eng::LookRotation(last - mid, forward));
    }
}

void Ctrl_MovTropas::ActualizarNum(int n) {
    // Draw writes the text from numTropas, so the stored count must change along with the label.
    numTropas = n;
    if (txtNum) txtNum->SetText(std::to_string(n));
}

void Ctrl_MovTropas::OnPointerDown(eng::PointerEventData& /*e*/) {
    Ctrl_Map* map = Ctrl_Map::Instance;
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!map || !loop || loop->turnPhase != TurnPhases::Attacking || map->SelectorBusy()) return;
    if (auto* animator = GetComponent<eng::Animator>()) animator->SetTrigger("click");
    map->EditarMovFlecha(this);
}
