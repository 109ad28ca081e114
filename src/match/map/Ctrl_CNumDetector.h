#pragma once
// The number badge of one land view: the shown troop count, the capital avatar shown
// during the capital choice, and the target test for orders drawn from its view.
#include "engine/Component.h"

class Ctrl_MapLand;
class Player;

class Ctrl_CNumDetector : public eng::Component {
public:
    Ctrl_MapLand* mapLand = nullptr;
    bool dragging = false;

    void Awake() override;

    void SetNum(int num);
    bool LandObjetivoValido(const Ctrl_MapLand* lObj) const;
    void ShowCapitalPlayer(Player* p) { capitalPlayer_ = p; }
    void HideCapital() { capitalPlayer_ = nullptr; }
    void AnimacionEscala() { ++pops_; }

    int shownNumber() const { return shownNumber_; }
    Player* capitalPlayer() const { return capitalPlayer_; }
    int pops() const { return pops_; }

private:
    int shownNumber_ = -1;
    Player* capitalPlayer_ = nullptr;
    int pops_ = 0;
};
