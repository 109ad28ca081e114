#include "ads/AdsSystemFactory.h"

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
    // The back ends over the two ad networks are not built in yet.
    (void)region;
    (void)owner;
    return nullptr;
}

}  // namespace Vandrel
