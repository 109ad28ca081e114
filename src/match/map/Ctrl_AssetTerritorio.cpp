#include "match/map/Ctrl_AssetTerritorio.h"

#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"

void Ctrl_AssetTerritorio::Start() {
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lAssets.push_back(this);
    neutral = !landOrigen || landOrigen->Neutral();
    Actualizar(true);
}

void Ctrl_AssetTerritorio::Actualizar(bool forzar) {
    if (!landOrigen) return;
    const bool nowNeutral = landOrigen->Neutral();
    if (!forzar && nowNeutral == neutral && (nowNeutral || materialOwner_ == landOrigen->landData->currentTeamId)) return;
    neutral = nowNeutral;
    materialOwner_ = nowNeutral ? -1 : landOrigen->landData->currentTeamId;
}
