#pragma once
// The analytics façade: events by name with one string parameter.
#include "engine/Component.h"

#include <string>

class FirebaseManager : public eng::Component {
public:
    static FirebaseManager* Instance;

    void FirebaseEvent(const std::string& eventName, const std::string& paramName, const std::string& value);

    int eventsSent() const { return eventsSent_; }

    void Awake() override;
    void OnDestroy() override;

private:
    int eventsSent_ = 0;
};
