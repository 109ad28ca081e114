#pragma once
// The map controller: the human's selection and order entry, the capital pick, every
// order arrow on the map, the seats with their materials and dealt avatars, and the
// match's shared clips, and the map camera: panning, pinch and wheel zoom, focus moves and the
// battle zooms.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Records.h"

#include <glm/glm.hpp>

#include <vector>

class Ctrl_MapLand;
class Ctrl_SelectTropas;
namespace eng {
class SceneCamera;
}
class Ctrl_MovTropas;
class Ctrl_AssetTerritorio;
class Player;
class Ctrl_ManoTutoClick;

class Ctrl_Map : public eng::Component {
public:
    static Ctrl_Map* Instance;
    // Depth the camera returns to after the battle zoom.
    static constexpr float kPlayDepth = -12.0f;

    eng::SceneCamera* camera = nullptr;
    float minY = 0.0f, maxY = 0.0f, minX = 0.0f, maxX = 0.0f, minZ = -20.0f, maxZ = -5.0f;
    float dist2TouchP = 0.0f;
    glm::vec2 touchAnt{0.0f};
    Ctrl_MapLand* mapLandMoving = nullptr;
    bool moviendo = false;
    bool lockDrag = false;
    float fMov = 15.0f;

    std::vector<Player*> lPlayers;
    eng::Material matPlayers;
    std::vector<eng::Material> lMaterialPlayers;
    eng::Material matAssets;
    std::vector<eng::Material> lMaterialPlayerAssets;
    Ctrl_MapLand* landSelect = nullptr;
    eng::Template pfParConexion;
    Ctrl_SelectTropas* pNumTropas = nullptr;
    eng::Template pfMovTropas;
    Ctrl_MapLand* mlObj = nullptr;
    std::vector<Ctrl_MapLand*> lLands;
    eng::GameObject* btnEndTurn = nullptr;
    std::vector<Ctrl_MovTropas*> lMovTropas;
    std::vector<Ctrl_AssetTerritorio*> lAssets;
    bool pTouch = false;
    eng::Color colorCapital = eng::Color(1.0f, 0.84f, 0.2f, 1.0f);
    int contTouchPrevio = 0;
    bool draggingUnit = false;
    bool draggingFromNumber = false;
    bool cameraInit = false;

    eng::ClipHandle ac_musica, ac_avatar, ac_selecLand, ac_scroll, ac_soldados, ac_horn, ac_startCapital,
        ac_jugadorEliminado;
    eng::ClipHandle ac_cartaDragInit, ac_cartaDragValido, ac_cartaDragNoValido, ac_win, ac_lose;
    std::vector<eng::ClipHandle> ac_pelea;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void IniciarUsuarios();
    void IniciarMateriales();

    void ClickMapLand(Ctrl_MapLand* mapLand, bool focrceThroug);
    void CreandoAtaque(Ctrl_MapLand* mlDesde, Ctrl_MapLand* mlObjetivo);
    void SetNumTropas(int iNum);
    void CancelarTropas();
    void EditarMovFlecha(Ctrl_MovTropas* movTropas);
    void EditarNumTropas(Ctrl_MovTropas* movTropas, int iNumEditado);
    void BorrarMovTropas(Ctrl_MovTropas* movTropas);
    void CrearRecarga();
    void CrearMoveTropas(Ctrl_MapLand* landFrom, Ctrl_MapLand* landTo, int val);
    void RemoveAllAtackArrows();
    void DeseleccionarLands();
    void ConfirmCapital();
    void CancelCapital();
    void ClickPasarTurno();
    void ActualizarAssets(bool obligar);
    int ObtNumPaises(const Player& player) const;
    int ObtNumCapitales(const Player& player) const;

    // The map camera.
    void Mover(glm::vec2 vMov);
    void Zoom(float fZoom);
    bool DraggingMap() const { return !draggingUnit; }
    void MoverALand(Ctrl_MapLand* land, bool lock);
    void ZoomBatalla();
    void ZoomTerminarBatalla();
    void IniciarCamara();

    // Phase handlers.
    void OnStartAddTroopsPhase();
    void OnStartAttackPhase();
    void OnStartReinforcementsPhase();
    void OnStartCombatPhase();
    void OnStartCleanupPhase();

    // The maximum the troop-count selector was last opened with.
    int iMaxSelector = 0;
    // The selector is open or closing: taps on lands and arrows wait.
    bool SelectorBusy() const;
    // The arrow is on the map (not deleted since).
    bool Listed(const Ctrl_MovTropas* movTropas) const;

private:
    void HideEndTurn();
    void SelectCapital(Ctrl_MapLand* view);
    void PinchCheck();
    void PanCheck();
    void OpenSelector(int maximum);
    void CloseSelector(bool ok);
    void DropSameLandsArrow(const Ctrl_MapLand* from, const Ctrl_MapLand* to);
    static Ctrl_ManoTutoClick* TutoHand();
    float Pitch() const;
    // tan(90 - pitch): how the look point moves in y per unit of depth; near 0 for a camera
    // pitched a right angle, which has no look point on the map.
    float DepthSlope() const;
    static constexpr float kMinDepthSlope = 1e-4f;
    float LookKeepingY(float y, float fromZ, float toZ) const;
    void TweenCameraTo(glm::vec3 target, float seconds, bool endsMove);
};
