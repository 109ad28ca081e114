/*
 * Attaches the back end component that serves a region to the owner object, unless a replacement
 * maker is set, in which case that maker alone decides what is built.
 */
#include "ads/AdsSystemFactory.h"

#include "ads/AdmobAdsSystem.h"
#include "ads/LevelPlayAdsSystem.h"
#include "engine/GameObject.h"

namespace Vandrel {

namespace {
std::optional<AdsSystemMaker>& MakerOverride() {
    static std::optional<AdsSystemMaker> maker;
    return maker;
}
}  // namespace

void SetAdsSystemMakerForTests(std::optional<AdsSystemMaker> maker) { MakerOverride() = std::move(maker); }

IAdsSystem* CreateAdsSystem(Region region, eng::GameObject& owner) {
    if (MakerOverride()) return (*MakerOverride())(region, owner);
    switch (region) {
        case Region::REST_OF_WORLD: return owner.AddComponent<AdmobAdsSystem>();
        case Region::RUSSIA: return owner.AddComponent<LevelPlayAdsSystem>();
    }
    // Reached only when the region matches neither case above.
    return nullptr;
}

}  // namespace Vandrel
