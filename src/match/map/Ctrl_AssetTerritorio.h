#pragma once
// A decoration standing on a land: it takes the owner's decoration material while the
// land is owned. Keeps state only: which owner slot it shows.
#include "engine/Component.h"

class Ctrl_MapLand;

class Ctrl_AssetTerritorio : public eng::Component {
public:
    Ctrl_MapLand* landOrigen = nullptr;
    int numMateriales = 1;
    bool neutral = false;

    void Start() override;
    void Actualizar(bool forzar);

    // Index into the map controller's decoration materials, -1 while the land is neutral.
    int materialOwner() const { return materialOwner_; }

private:
    int materialOwner_ = -1;
};
