#pragma once
// Named scenes. A scene is a function that builds its objects in order; loading one
// destroys the objects of the old scene (all but those kept across loads) and
// builds the new one, whose creation handlers run once all of it exists. A load
// can run in the background with its activation held back until allowed; two may
// be in flight, and they activate in the order they were asked for.
#include "engine/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The progress of a background load.
struct AsyncOperation {
    std::string sceneName;
    bool allowSceneActivation = true;
    float progress = 0.0f;    // 0.9 once loaded and waiting for activation, 1 when done
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Every registered name, sorted.
    static std::vector<std::string> RegisteredNames();
    static void ClearRegistry();

    // Loads at the end of the current frame (at once when called outside a frame).
    // An unregistered name logs an error and leaves the current scene as it is.
    static bool LoadScene(const std::string& name);
    // Loads in the background; nullptr (and an error line) for an unregistered name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static const std::string& activeSceneName();

    // Raised after a scene has been built, with its name.
    static Event<const std::string&>& sceneLoaded();

    // Frame loop side: moves background loads along and activates what is due.
    static void ProcessLoads();
    static void Reset();

private:
    static void Activate(const std::string& name);
};

}  // namespace eng
