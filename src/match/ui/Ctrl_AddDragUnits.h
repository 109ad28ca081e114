#pragma once
// The recruit card panel of the troop-placement phase: the cards, the undo list of the
// drops made since the panel was shown, the undo button and, in the tutorial, the drag hint
// that shows when the player has not dragged for a while.
#include "engine/Component.h"

#include <vector>

class Ctrl_MapLand;
class Ctrl_UnitDrag;
namespace eng {
class Animator;
class Text;
}

struct movimiento {
    Ctrl_MapLand* land = nullptr;
    int numMov = 0;
};

class Ctrl_AddDragUnits : public eng::Component {
public:
    static Ctrl_AddDragUnits* Instance;

    std::vector<Ctrl_UnitDrag*> lUnitsDrag;
    std::vector<movimiento> lMovimientos;
    eng::GameObject* goDeshacer = nullptr;
    eng::Animator* animNumRestante = nullptr;
    float fUltimoDrag = 0.0f;
    bool mostrandoDragTuto = false;
    eng::GameObject* goCentro = nullptr;
    eng::Text* txtTitulo = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void LateUpdate() override;

    void Actualizar();
    void AddMovimiento(Ctrl_MapLand* land, int num);
    void ClickDeshacer();
    void ComprobarDragTutoTime();
    void MostrarTuto(bool mostrar);

    // An accepted drop is jumping onto its land: no other drag or undo until it lands, so
    // the recruits are never counted twice.
    bool dropEnVuelo = false;
    // The recruits left, as the panel reads them (the HUD's human seat).
    int Restantes() const;
};
