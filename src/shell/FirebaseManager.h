#pragma once
// The game's gateway to analytics, remote configuration and push messages. It checks the
// analytics service at start (the answer comes on a worker thread), then fetches the remote
// configuration (again answered on a worker thread) and listens for push messages. Only the
// two ready flags are written off the main thread; everything else is posted back to it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "shell/FirebaseEvent.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FirebaseManager : public eng::Component {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;   // in insertion order

    static inline eng::Ref<FirebaseManager> Instance;

    // The services a FirebaseManager starts with (tests hand in their own).
    struct Services {
        std::shared_ptr<platform::Analytics> analytics;
        std::shared_ptr<platform::RemoteConfig> remote;
    };
    static void SetServicesForTests(std::optional<Services> services);
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";      // in the data folder
    static constexpr const char* kRemoteAssetFile = "config/remote_config.json";

    std::atomic<bool> isFirebaseReady_{false};
    std::atomic<bool> isRemoteReady_{false};
    bool USE_SELECT_CONTENT_EVENTS = true;
    std::vector<::FirebaseEvent> eventList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Live forms: dropped while the service is not ready.
    void FirebaseEvent(const std::string& sEvento, const Parameters& dicParam);
    void FirebaseEvent(const std::string& s1, const std::string& eventName, const std::string& eventValue);
    void FirebaseEvent(const std::string& sEvento, const std::vector<platform::AnalyticsParameter>& parameters);
    // Queued forms: kept until the service is ready.
    void FirebaseEvent(const std::string& eventName, const std::string& eventValue);
    void FirebaseEvent(const std::string& eventName);
    void FirebaseEvent(const ::FirebaseEvent& eventFB);
    void Evento(const std::string& s1, const std::string& eventName, const std::string& eventValue);

    bool IsReady() const { return isFirebaseReady_.load(std::memory_order_acquire); }
    bool IsRemoteReady() const { return isRemoteReady_.load(std::memory_order_acquire); }

    // Remote values (main thread, once IsRemoteReady()).
    std::string GetRemoteString(const std::string& key) const;
    double GetRemoteNumber(const std::string& key) const;
    bool CharOnlineActivado() const;

    platform::Analytics* analytics() const { return analytics_.get(); }
    platform::RemoteConfig* remote() const { return remote_.get(); }

private:
    void OnDependenciesChecked(platform::DependencyStatus status);
    void OnServiceReady();
    void StartRemoteConfig();
    void OnFetchComplete(const platform::FetchInfo& info);
    void ReportFetch(const platform::FetchInfo& info);
    void SubscribePush();
    void Trace(const std::string& line) const;

    bool isInstance_ = false;
    bool pushSubscribed_ = false;
    // Last members: their destructors wait for the worker threads that write the flags above.
    std::shared_ptr<platform::Analytics> analytics_;
    std::shared_ptr<platform::RemoteConfig> remote_;
};
