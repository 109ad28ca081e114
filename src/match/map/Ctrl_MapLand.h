#pragma once
// One drawn view of a land (a land near the wrap-around edge has copies): its links to
// neighbouring views, its filled polygons, its number badge, its march points, its selection
// outline and target mark, and the taps on its touch area. The drawn parts are optional:
// headless rule tests build views without them and the view only keeps its state.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/input/PointerEvents.h"

#include <glm/glm.hpp>

#include <vector>

class LandOstrane;
class Player;
class Ctrl_CNumDetector;
class Ctrl_AssetTerritorio;
namespace eng {
class OutlineRenderer;
class TextMesh;
}

class Ctrl_MapLand : public eng::Component, public eng::PointerDownHandler, public eng::PointerUpHandler {
public:
    // A link to a neighbouring view (a main view or a copy).
    struct Conexion {
        Ctrl_MapLand* land = nullptr;
    };

    bool IS_CLONE = false;
    Player* player = nullptr;
    eng::TextMesh* txtNum = nullptr;
    std::vector<eng::GameObject*> lGoPoligonos;   // owner fill polygons (mesh renderer each)
    int taps = 0;
    std::vector<Conexion> lConexiones;
    std::vector<eng::Ref<eng::GameObject>> lGoFlechas;
    eng::GameObject* goCentro = nullptr;
    LandOstrane* landData = nullptr;
    Ctrl_CNumDetector* numDetector = nullptr;
    glm::vec3 v3ClickIni{0.0f};
    std::vector<eng::OutlineRenderer*> lContornos;   // selection outline segments
    std::vector<eng::Transform*> soldierPosPoints;
    eng::Transform* soldierPosPointsParent = nullptr;

    void Awake() override;
    void Start() override;

    void SetNum(int num);
    void SetTeamColor(int team);
    bool Neutral() const;
    bool LocalPlayerOwned() const;
    void SetSeleccionado(bool seleccionado);
    void SetObjetivoAct(bool objetivo, bool colorCapital);
    void ShowCapitalPlayer(Player* p);
    void HideCapital();
    bool AlreadyExistsMovementToLand(const Ctrl_MapLand* landObj) const;
    void CrearFlechasConexiones();
    void CrearFlechaALand(Ctrl_MapLand* landObj);
    void ActualizarFlechasPorMovimiento();
    void BorrarConexiones();
    // Editing aid: finds the number text, the centre point and the polygons among the children.
    void ObtenerReferencias();

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;

    // A decoration standing on this view; it follows the land's owner from then on.
    void AddDecoration(Ctrl_AssetTerritorio* decoration);

    bool seleccionado() const { return seleccionado_; }
    bool objetivoActivo() const { return objetivo_; }
    bool objetivoColorCapital() const { return objetivoCapital_; }

    // Presses within this many seconds of each other make a double tap.
    static constexpr float kDoubleTapWindow = 0.3f;
    // A release closer than this (pixels) to its press is a tap.
    static constexpr float kTapDistance = 20.0f;

private:
    void UpdateDecorations();
    std::vector<eng::Ref<Ctrl_AssetTerritorio>> decorations_;
    bool seleccionado_ = false;
    int shownOwner_ = -2;   // owner the view was last coloured for
    bool objetivo_ = false;
    bool objetivoCapital_ = false;
};
