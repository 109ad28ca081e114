#pragma once
// One order arrow on the map, between an origin view and a target view, with its count
// and whether it was shifted aside because an opposite order shares its lane.
#include "engine/Component.h"

class Ctrl_MapLand;

class Ctrl_MovTropas : public eng::Component {
public:
    Ctrl_MapLand* landOrigen = nullptr;
    Ctrl_MapLand* landDestino = nullptr;
    int numTropas = 0;

    void Iniciar(Ctrl_MapLand* origen, Ctrl_MapLand* destino, int tropas);
    void Desplazar(bool moveLeft);
    void ActualizarNum(int n) { numTropas = n; }

    bool desplazado() const { return desplazado_; }

private:
    bool desplazado_ = false;
};
