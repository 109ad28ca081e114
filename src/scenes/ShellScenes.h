#pragma once
// The app shell's scenes: the splash (which creates the persistent services object) and
// the main menu with its profile, settings, rating popup and cross-promotion button.
#include "shell/Avatar.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace scenes {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMenuScene = "Menu";

// The four avatar records of the game, in id order (alive for the whole run).
std::vector<Avatar*> DefaultAvatars();

// The persistent services object: GameManager, AudioManager, FirebaseManager, the text
// table holder, RateNativo and the ads manager, with the transition curtain as its child.
eng::GameObject* BuildServicesObject();

// The splash: the services object and the splash animation, which goes on to `nextScene`.
void BuildSplashScene(const std::string& nextScene = kMenuScene);

// The main menu: its own GameManager copy (which opens the curtain and removes itself),
// the menu, the profile and settings panels, the rating popup and the cross-promotion button.
void BuildMenuScene();

}  // namespace scenes
