#include "match/map/Ctrl_MovTropas.h"

#include "engine/GameObject.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"

void Ctrl_MovTropas::Iniciar(Ctrl_MapLand* origen, Ctrl_MapLand* destino, int tropas) {
    landOrigen = origen;
    landDestino = destino;
    numTropas = tropas;
    gameObject()->SetActive(true);
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lMovTropas.push_back(this);
    if (origen) origen->ActualizarFlechasPorMovimiento();
}

void Ctrl_MovTropas::Desplazar(bool /*moveLeft*/) {
    desplazado_ = true;
    gameObject()->SetActive(true);
    if (landOrigen) landOrigen->ActualizarFlechasPorMovimiento();
}
