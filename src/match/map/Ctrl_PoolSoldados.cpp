/*
 * Keeps figures in per-type lists and lends them out by flag: an entry stays in its list while its
 * figure is in use, and only iLibre and the object's active state change. ObtSoldadoTipo takes a
 * free entry or creates one, and ReturnSoldier finds the entry again through the figure's own
 * tipo.
 */
#include "match/map/Ctrl_PoolSoldados.h"

#include "match/map/Ctrl_SoldierOstrane.h"

#include <algorithm>

Ctrl_PoolSoldados* Ctrl_PoolSoldados::Instance = nullptr;

void Ctrl_PoolSoldados::Awake() { Instance = this; }

void Ctrl_PoolSoldados::OnDestroy() {
    // A newer pool may already have taken Instance; it must not be cleared by an older one.
    if (Instance == this) Instance = nullptr;
}

void Ctrl_PoolSoldados::Start() { IniciarPool(); }

void Ctrl_PoolSoldados::IniciarPool() {
    if (started_) return;
    started_ = true;
    for (int i = 0; i < nSoldadosIniciales; ++i) CrearNuevoSoldadoTipo(eTipo::soldado);
    for (int i = 0; i < nCaballosIniciales; ++i) CrearNuevoSoldadoTipo(eTipo::caballo);
    for (int i = 0; i < nCanonesIniciales; ++i) CrearNuevoSoldadoTipo(eTipo::canon);
}

std::vector<Ctrl_PoolSoldados::soldadoPool>& Ctrl_PoolSoldados::ObtListaPoolTipo(eTipo tipo) {
    switch (tipo) {
        case eTipo::caballo: return lCaballosPool;
        case eTipo::canon: return lCanonesPool;
        default: return lSoldadosPool;
    }
}

// The returned reference points into the vector, so it holds only until the next figure of that
// type is added.
Ctrl_PoolSoldados::soldadoPool& Ctrl_PoolSoldados::CrearNuevoSoldadoTipo(eTipo tipo) {
    const eng::Template& pf = tipo == eTipo::caballo ? pfCaballo : tipo == eTipo::canon ? pfCanon : pfSoldado;
    eng::GameObject* go = pf ? eng::Instantiate(pf, &transform()) : nullptr;
    if (!go || !go->GetComponent<Ctrl_SoldierOstrane>()) {
        if (go) eng::Destroy(go);
        go = eng::GameObject::Create("Soldier", &transform());
        go->AddComponent<Ctrl_SoldierOstrane>()->tipo = tipo;
    }
    // ReturnSoldier picks the list by this field, so it must match the list the figure is stored
    // in, whatever the template carried.
    go->GetComponent<Ctrl_SoldierOstrane>()->tipo = tipo;
    go->SetActive(false);
    auto& list = ObtListaPoolTipo(tipo);
    list.push_back({go, 1});
    return list.back();
}

Ctrl_PoolSoldados::soldadoPool* Ctrl_PoolSoldados::ObtSoldadoPoolTipo(eTipo tipo) {
    // Entries whose figure was destroyed elsewhere are passed over but stay in the list.
    for (auto& entry : ObtListaPoolTipo(tipo))
        if (entry.iLibre == 1 && entry.gameObject && entry.gameObject->IsAlive()) return &entry;
    return nullptr;
}

eng::GameObject* Ctrl_PoolSoldados::ObtSoldadoTipo(eTipo tipo, eng::Transform* soliderSpawnPosition) {
    soldadoPool* entry = ObtSoldadoPoolTipo(tipo);
    if (!entry) entry = &CrearNuevoSoldadoTipo(tipo);
    entry->iLibre = 0;
    eng::GameObject* go = entry->gameObject;
    if (soliderSpawnPosition) {
        go->transform.SetParent(soliderSpawnPosition, true);
        go->transform.SetPosition(soliderSpawnPosition->position());
    }
    go->SetActive(true);
    go->GetComponent<Ctrl_SoldierOstrane>()->StartToUpdate();
    return go;
}

void Ctrl_PoolSoldados::ReturnSoldier(eng::GameObject* goSoldier) {
    if (!goSoldier) return;
    auto* soldier = goSoldier->GetComponent<Ctrl_SoldierOstrane>();
    if (!soldier) {
        eng::Destroy(goSoldier);
        return;
    }
    auto& list = ObtListaPoolTipo(soldier->tipo);
    auto it = std::find_if(list.begin(), list.end(), [&](const soldadoPool& e) { return e.gameObject == goSoldier; });
    // A figure this pool did not create, or one whose tipo changed while in use, is not found and
    // is destroyed instead of stored.
    if (it == list.end()) {
        eng::Destroy(goSoldier);
        return;
    }
    soldier->CancelPendingStart();
    goSoldier->SetActive(false);
    it->iLibre = 1;
}
