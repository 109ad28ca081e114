/*
 * Remembers where a press began, so the release can tell a tap, which deselects lands, from a
 * drag.
 */
#include "match/map/Ctrl_Agua.h"

#include "match/map/Ctrl_Map.h"

void Ctrl_Agua::OnPointerDown(eng::PointerEventData& e) { vPosIni = {e.position.x, e.position.y, 0.0f}; }

void Ctrl_Agua::OnPointerUp(eng::PointerEventData& e) {
    if (glm::length(e.position - glm::vec2(vPosIni)) < kTapDistance && Ctrl_Map::Instance)
        Ctrl_Map::Instance->DeseleccionarLands();
}
