#pragma once
// The map controller: the human's selection and order entry, the capital pick, every
// order arrow on the map, the seats with their materials and dealt avatars, and the
// match's shared clips. Keeps state only; drawing and the camera read it.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Records.h"

#include <vector>

class Ctrl_MapLand;
class Ctrl_MovTropas;
class Ctrl_AssetTerritorio;
class Player;

class Ctrl_Map : public eng::Component {
public:
    static Ctrl_Map* Instance;

    std::vector<Player*> lPlayers;
    eng::Material matPlayers;
    std::vector<eng::Material> lMaterialPlayers;
    eng::Material matAssets;
    std::vector<eng::Material> lMaterialPlayerAssets;
    Ctrl_MapLand* landSelect = nullptr;
    eng::Template pfMovTropas;
    Ctrl_MapLand* mlObj = nullptr;
    std::vector<Ctrl_MapLand*> lLands;
    eng::GameObject* btnEndTurn = nullptr;
    std::vector<Ctrl_MovTropas*> lMovTropas;
    std::vector<Ctrl_AssetTerritorio*> lAssets;
    bool pTouch = false;
    bool draggingUnit = false;
    bool draggingFromNumber = false;

    eng::ClipHandle ac_musica, ac_avatar, ac_selecLand, ac_scroll, ac_soldados, ac_horn, ac_startCapital,
        ac_jugadorEliminado;
    std::vector<eng::ClipHandle> ac_pelea;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void IniciarUsuarios();
    void IniciarMateriales();

    void ClickMapLand(Ctrl_MapLand* mapLand, bool focrceThroug);
    void CreandoAtaque(Ctrl_MapLand* mlDesde, Ctrl_MapLand* mlObjetivo);
    void SetNumTropas(int iNum);
    void CancelarTropas();
    void CrearMoveTropas(Ctrl_MapLand* landFrom, Ctrl_MapLand* landTo, int val);
    void RemoveAllAtackArrows();
    void DeseleccionarLands();
    void ConfirmCapital();
    void CancelCapital();
    void ClickPasarTurno();
    void ActualizarAssets(bool obligar);
    int ObtNumPaises(const Player& player) const;
    int ObtNumCapitales(const Player& player) const;
    void MoverALand(Ctrl_MapLand* /*land*/, bool /*lock*/) {}

    // Phase handlers.
    void OnStartAddTroopsPhase();
    void OnStartAttackPhase();
    void OnStartReinforcementsPhase();
    void OnStartCombatPhase();
    void OnStartCleanupPhase();

    // The troop-count selector as order entry sees it: open, and the maximum it offers.
    bool selectorAbierto = false;
    int iMaxSelector = 0;

private:
    void HideEndTurn();
    void SelectCapital(Ctrl_MapLand* view);
};
