#include "match/map/Ctrl_AssetTerritorio.h"

#include "engine/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"

void Ctrl_AssetTerritorio::Start() {
    if (!meshRenderer) meshRenderer = GetComponent<eng::MeshRenderer>();
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lAssets.push_back(this);
    if (meshRenderer) numMateriales = static_cast<int>(meshRenderer->materials.materials.size());
    neutral = !landOrigen || landOrigen->Neutral();
    started_ = true;
    Actualizar(true);
}

void Ctrl_AssetTerritorio::Actualizar(bool forzar) {
    // Lands recolour before the first frame; the decoration looks for itself when it starts.
    if (!started_ || !landOrigen || !meshRenderer) return;
    const bool n = landOrigen->Neutral();
    const int owner = n ? -1 : landOrigen->landData->currentTeamId;
    if (!forzar && n == neutral && owner == materialOwner_) return;   // nothing changed
    std::vector<eng::Material>& list = meshRenderer->materials.materials;
    const std::size_t own = static_cast<std::size_t>(numMateriales);
    neutral = n;
    materialOwner_ = owner;
    if (n) {
        if (list.size() > own) list.resize(own);
        return;
    }
    const Ctrl_Map* map = Ctrl_Map::Instance;
    if (!map || owner < 0 || owner >= static_cast<int>(map->lMaterialPlayerAssets.size())) return;
    if (list.size() == own) list.push_back({});
    list[own] = map->lMaterialPlayerAssets[static_cast<std::size_t>(owner)];
}
