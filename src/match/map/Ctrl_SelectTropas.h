#pragma once
// The troop-count pop-up: the human chooses how many troops an order sends (or how many
// recruits go onto a land) between 1 and a maximum, starting on a suggested number, and
// confirms with OK or abandons with Cancel (which deletes the order when one is edited).
// The count is stepped by minus and plus buttons or jumped to with MovInsta.
#include "engine/Component.h"

class Ctrl_MovTropas;
namespace eng {
class Text;
}

class Ctrl_SelectTropas : public eng::Component {
public:
    static Ctrl_SelectTropas* Instance;

    eng::Text* txtNum = nullptr;      // the chosen number
    int iSelected = 0;                // chosen number - 1
    int iNumeroMax = 1;
    Ctrl_MovTropas* editandoMovTropas = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void IniciarConNum(int numeroMax);
    void EditarMovTropas(Ctrl_MovTropas* movTropas);
    void ClickOk();
    void ClickCancel();
    void Ocultar(bool ok);
    void MovInsta(int iNum);
    void Mas() { MovInsta(iSelected + 2); }
    void Menos() { MovInsta(iSelected); }

    int chosen() const { return iSelected + 1; }

private:
    void Open(int numeroMax, int start);
    void ShowNumber();
};
