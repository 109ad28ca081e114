#pragma once
// Creates the ads back end that serves a region, as a component on the manager's object:
// the primary back end for the rest of the world, the secondary one for Russia. Answers
// none when no back end can be built; the manager then runs without ads.
#include "ads/IAdsSystem.h"

#include <functional>
#include <optional>

namespace Vandrel {

IAdsSystem* CreateAdsSystem(Region region, eng::GameObject& owner);

// Tests and tools: build this back end instead (nullopt goes back to the real ones).
using AdsSystemMaker = std::function<IAdsSystem*(Region, eng::GameObject&)>;
void SetAdsSystemMakerForTests(std::optional<AdsSystemMaker> maker);

}  // namespace Vandrel
