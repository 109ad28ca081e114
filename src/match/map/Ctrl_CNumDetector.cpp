#include "match/map/Ctrl_CNumDetector.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"

void Ctrl_CNumDetector::Awake() {
    if (!mapLand) mapLand = gameObject()->GetComponentInParent<Ctrl_MapLand>();
}

void Ctrl_CNumDetector::SetNum(int num) {
    if (num != shownNumber_ && shownNumber_ >= 0) AnimacionEscala();
    shownNumber_ = num;
}

bool Ctrl_CNumDetector::LandObjetivoValido(const Ctrl_MapLand* lObj) const {
    const bool none = lObj == nullptr;
    const bool few = !mapLand || !mapLand->landData || mapLand->landData->provisionalTroop < 2;
    const bool joined = mapLand && lObj && mapLand->AlreadyExistsMovementToLand(lObj);
    if (none || few || joined) {
        auto tf = [](bool b) { return b ? std::string("True") : std::string("False"); };
        eng::LogInfo("--FALSE RAZON 1 <" + tf(none) + "> <" + tf(few) + "> <" + tf(joined) + ">");
        return false;
    }
    for (const auto& link : mapLand->lConexiones)
        if (link.land == lObj) return true;
    return false;
}
