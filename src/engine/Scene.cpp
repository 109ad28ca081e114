/*
 * Keeps the scene builders by name and switches between scenes. A load outside a frame goes
 * straight to Activate; other direct loads and the background loads queue up until ProcessLoads,
 * which takes the direct ones first. Activate is where the paths meet: it clears the old objects,
 * runs the builder as one batch and then raises the loaded event.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <map>

namespace eng {

namespace {
struct SceneState {
    std::map<std::string, SceneManager::Builder> registry;
    std::string active;
    std::vector<std::shared_ptr<AsyncOperation>> inFlight;
    std::vector<std::string> directLoads;
    Event<const std::string&> loaded;
};
// Built on the first call, so scenes can be registered even during static initialisation.
SceneState& S() {
    static SceneState s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { S().registry[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return S().registry.count(name) > 0; }
std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& entry : S().registry) names.push_back(entry.first);
    return names;
}
void SceneManager::ClearRegistry() { S().registry.clear(); }
const std::string& SceneManager::activeSceneName() { return S().active; }
Event<const std::string&>& SceneManager::sceneLoaded() { return S().loaded; }

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("LoadScene: no scene named '" + name + "' is registered; staying in '" + S().active + "'");
        return false;
    }
    if (Engine::Get().phase() == FramePhase::Idle)
        Activate(name);
    else
        S().directLoads.push_back(name);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("LoadSceneAsync: no scene named '" + name + "' is registered; staying in '" + S().active + "'");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    S().inFlight.push_back(op);
    return op;
}

void SceneManager::ProcessLoads() {
    auto& s = S();
    if (s.directLoads.empty() && s.inFlight.empty()) return;   // nearly every frame
    std::vector<std::string> direct;
    // A builder that asks for another direct load during this loop adds to the emptied list, not
    // to the one being walked; that load waits for the next call.
    direct.swap(s.directLoads);
    for (auto& name : direct) Activate(name);
    // Background loads finish loading in one frame, then wait for their activation in order.
    while (!s.inFlight.empty()) {
        auto op = s.inFlight.front();
        // A new operation goes from 0 to 0.9 in one call and can activate in a later one at the
        // earliest.
        if (op->progress < 0.9f) {
            for (auto& other : s.inFlight) other->progress = std::max(other->progress, 0.9f);
            break;
        }
        // A held operation also holds back those behind it, which keeps the order of the requests.
        if (!op->allowSceneActivation) break;
        s.inFlight.erase(s.inFlight.begin());
        Activate(op->sceneName);
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void SceneManager::Activate(const std::string& name) {
    auto it = S().registry.find(name);
    if (it == S().registry.end()) return;
    World& world = Engine::Get().world();
    world.DestroySceneObjects();
    ++world.currentSceneId;
    // Set before the builder runs, so the builder already sees the new name as active.
    S().active = name;
    LogInfo(">> scene '" + name + "' loading");
    Builder builder = it->second;   // the builder may register scenes itself
    world.BeginBatch();
    builder();
    world.EndBatch();
    S().loaded.Invoke(name);
}

// Registered builders stay. Operations dropped here are no longer moved along, even if a caller
// still holds them.
void SceneManager::Reset() {
    auto& s = S();
    s.active.clear();
    s.inFlight.clear();
    s.directLoads.clear();
    s.loaded.Clear();
}

}  // namespace eng
