#pragma once
// A decoration standing on a land (a roof, a banner): while the land is owned its mesh takes
// one extra material, the owner's decoration colour, after its own materials.
#include "engine/Component.h"

class Ctrl_MapLand;
namespace eng {
class MeshRenderer;
}

class Ctrl_AssetTerritorio : public eng::Component {
public:
    Ctrl_MapLand* landOrigen = nullptr;
    eng::MeshRenderer* meshRenderer = nullptr;
    int numMateriales = 1;
    bool neutral = false;

    void Start() override;
    void Actualizar(bool forzar);

    // Seat whose material fills the owner slot, -1 while the land is neutral.
    int materialOwner() const { return materialOwner_; }

private:
    // Takes the owner's material (or drops it for -1, neutral) and remembers the owner.
    void ShowOwner(int owner);
    bool started_ = false;
    int materialOwner_ = -1;
};
