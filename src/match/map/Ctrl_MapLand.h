#pragma once
// One drawn view of a land (a land near the wrap-around edge has copies): its links to
// neighbouring views, its number badge, its march points and its selection and target
// marks. Keeps state only; drawing reads it.
#include "engine/Component.h"

#include <vector>

class LandOstrane;
class Player;
class Ctrl_CNumDetector;

class Ctrl_MapLand : public eng::Component {
public:
    // A link to a neighbouring view (a main view or a copy).
    struct Conexion {
        Ctrl_MapLand* land = nullptr;
    };

    bool IS_CLONE = false;
    Player* player = nullptr;
    std::vector<eng::GameObject*> lGoPoligonos;
    int taps = 0;
    std::vector<Conexion> lConexiones;
    std::vector<eng::GameObject*> lGoFlechas;
    eng::GameObject* goCentro = nullptr;
    LandOstrane* landData = nullptr;
    Ctrl_CNumDetector* numDetector = nullptr;
    std::vector<eng::Transform*> soldierPosPoints;
    eng::Transform* soldierPosPointsParent = nullptr;

    void Awake() override;
    void Start() override;

    void SetNum(int num);
    void SetTeamColor(int team);
    bool Neutral() const;
    bool LocalPlayerOwned() const;
    void SetSeleccionado(bool seleccionado) { seleccionado_ = seleccionado; }
    void SetObjetivoAct(bool objetivo, bool colorCapital);
    void ShowCapitalPlayer(Player* p);
    void HideCapital();
    bool AlreadyExistsMovementToLand(const Ctrl_MapLand* landObj) const;
    void ActualizarFlechasPorMovimiento() {}

    bool seleccionado() const { return seleccionado_; }
    bool objetivoActivo() const { return objetivo_; }
    bool objetivoColorCapital() const { return objetivoCapital_; }

private:
    bool seleccionado_ = false;
    bool objetivo_ = false;
    bool objetivoCapital_ = false;
};
