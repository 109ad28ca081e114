#pragma once
// The ads framework's scene data: the manager on the persistent services object with the
// game's ad settings, the ads log resource "AdsManagerDebugger", and the launch screen of
// the splash.
namespace eng {
class GameObject;
class Animator;
}  // namespace eng

namespace scenes {

// Shows the on-screen ads log in this run (the developer's --ads-log flag).
void SetAdsLogEnabled(bool enabled);

// Adds the ads manager (and the consent hook it raises) to the services object.
void PlaceAdsManager(eng::GameObject* services);

// The launch screen of the splash: holds `splash` (the splash animation) until it may start.
void BuildLaunchScreen(eng::Animator* splash);

}  // namespace scenes
