#include "match/map/Ctrl_AssetTerritorio.h"

#include "engine/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"

void Ctrl_AssetTerritorio::Start() {
    if (!meshRenderer) meshRenderer = GetComponent<eng::MeshRenderer>();
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lAssets.push_back(this);
    if (landOrigen) landOrigen->AddDecoration(this);
    if (meshRenderer) numMateriales = static_cast<int>(meshRenderer->materials.materials.size());
    neutral = !landOrigen || landOrigen->Neutral();
    started_ = true;
    Actualizar(true);
}

namespace {

// The land's owner seat, -1 while it is neutral (Ctrl_MapLand::Neutral: no data or team -1).
int OwnerSeat(const Ctrl_MapLand& land) { return land.landData ? land.landData->currentTeamId : -1; }

}  // namespace

void Ctrl_AssetTerritorio::Actualizar(bool forzar) {
    // Lands recolour before the first frame; the decoration looks for itself when it starts.
    if (!started_ || !landOrigen || !meshRenderer) return;
    const int owner = OwnerSeat(*landOrigen);
    const bool n = owner == -1;
    if (!forzar && n == neutral && owner == materialOwner_) return;   // nothing changed
    ShowOwner(owner);
}

// Out of line: most calls find nothing changed and return above without its register saves.
[[gnu::noinline]] void Ctrl_AssetTerritorio::ShowOwner(int owner) {
    const bool n = owner == -1;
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
