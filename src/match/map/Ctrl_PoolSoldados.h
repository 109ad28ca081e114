#pragma once
// The store of unit figures, one list per figure type. Returned figures are handed out
// again; a new one is made only when every figure of the type is in use.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

class Ctrl_PoolSoldados : public eng::Component {
public:
    enum class eTipo { soldado = 0, caballo = 1, canon = 2 };

    struct soldadoPool {
        eng::GameObject* gameObject = nullptr;
        int iLibre = 1;   // 1 free, 0 handed out
    };

    static Ctrl_PoolSoldados* Instance;

    int nSoldadosIniciales = 1;
    int nCaballosIniciales = 1;
    int nCanonesIniciales = 1;
    int nSoldadosMax = 100;
    int nCaballosMax = 100;
    int nCanonessMax = 100;
    std::vector<soldadoPool> lSoldadosPool, lCaballosPool, lCanonesPool;
    eng::Template pfSoldado, pfCaballo, pfCanon;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void IniciarPool();
    soldadoPool& CrearNuevoSoldadoTipo(eTipo tipo);
    eng::GameObject* ObtSoldadoTipo(eTipo tipo, eng::Transform* soliderSpawnPosition);
    void ReturnSoldier(eng::GameObject* goSoldier);
    std::vector<soldadoPool>& ObtListaPoolTipo(eTipo tipo);

private:
    soldadoPool* ObtSoldadoPoolTipo(eTipo tipo);
    bool started_ = false;
};
