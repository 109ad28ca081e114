#include "shell/FirebaseManager.h"

#include "engine/Log.h"

FirebaseManager* FirebaseManager::Instance = nullptr;

void FirebaseManager::Awake() {
    if (!Instance) Instance = this;
}

void FirebaseManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FirebaseManager::FirebaseEvent(const std::string& eventName, const std::string& paramName,
                                    const std::string& value) {
    ++eventsSent_;
    eng::LogInfo(">> event " + eventName + " " + paramName + "=" + value);
}
