/*
 * Puts analytics, remote values and push messages behind one shared instance. Start launches a
 * dependency check whose result arrives on a worker thread; if the service is available,
 * OnServiceReady then runs on the main thread, fetches the remote values, subscribes to push and
 * replays the kept events. Events made of one or two strings wait in eventList until then, while
 * events with explicit parameters are dropped if they come too early. Readiness is held in two
 * separate flags, one for the service and one for the remote values.
 */
#include "shell/FirebaseManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/PushMessages.h"
#include "shell/GameManager.h"
#include "shell/ShellConfig.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace {
// The static lives inside the function, so it is built on first use and does not depend on the
// initialisation order of other files.
std::optional<FirebaseManager::Services>& ServicesOverride() {
    static std::optional<FirebaseManager::Services> services;
    return services;
}

// Formats in UTC whatever the device's time zone; the clock's epoch gives "1970-01-01 00:00:00
// UTC". gmtime_r fills a local buffer, so calls from several threads do not share one.
std::string FormatUtc(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::ostringstream out;
    out << std::put_time(&utc, "%Y-%m-%d %H:%M:%S UTC");
    return out.str();
}

const char* StatusName(platform::FetchStatus status) {
    switch (status) {
        case platform::FetchStatus::Success: return "Success";
        case platform::FetchStatus::Failure: return "Failure";
        case platform::FetchStatus::Pending: return "Pending";
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new status is not handled.
    return "Unknown";
}

const char* ReasonName(platform::FailureReason reason) {
    switch (reason) {
        case platform::FailureReason::None: return "None";
        case platform::FailureReason::Throttled: return "Throttled";
        case platform::FailureReason::Error: return "Error";
    }
    return "Unknown";
}

// Everything the fetch reports about itself, in one line.
std::string DescribeFetch(const platform::FetchInfo& info) {
    // The first literal is made a std::string because two plain character pointers cannot be
    // joined with +.
    return std::string("Fetch info: last fetch status ") + StatusName(info.lastFetchStatus) + ", failure reason " +
           ReasonName(info.lastFetchFailureReason) + ", throttled until " + FormatUtc(info.throttledEndTime);
}
}  // namespace

// Takes effect at the next Start, so it has to be called before that. An empty optional brings
// back the default services.
void FirebaseManager::SetServicesForTests(std::optional<Services> services) { ServicesOverride() = std::move(services); }

void FirebaseManager::Awake() {
    if (Instance) return;   // a later copy does nothing
    Instance = this;
    isInstance_ = true;
}

void FirebaseManager::OnDestroy() {
    // The service callbacks hold a plain this, so the workers are joined before the object goes
    // away.
    if (analytics_) analytics_->JoinWorker();
    if (remote_) remote_->JoinWorker();
    if (pushSubscribed_) platform::Push().Unsubscribe(this);
    // A copy that never became the instance must not clear the one in use.
    if (isInstance_ && Instance == this) Instance = nullptr;
}

void FirebaseManager::Start() {
    if (!isInstance_) return;
    // Each service is replaced on its own: a null pointer in the override falls through to the
    // default made below.
    if (const auto& services = ServicesOverride()) {
        analytics_ = services->analytics;
        remote_ = services->remote;
    }
    if (!analytics_)
        analytics_ = std::make_shared<platform::JsonLinesAnalytics>(eng::DataDir() / kAnalyticsFile);
    if (!remote_)
        remote_ = std::make_shared<platform::RemoteConfig>(eng::AssetsDir() / kRemoteAssetFile, eng::DataDir());
    eng::LogInfo(">>FirebaseManager: checking the analytics service");
    analytics_->CheckAndFixDependencies(
        [this](platform::DependencyStatus status) { OnDependenciesChecked(status); });
}

// Worker thread: only the flag is set here; the rest (log lines included) is posted to
// the main thread.
void FirebaseManager::OnDependenciesChecked(platform::DependencyStatus status) {
    const bool available = status == platform::DependencyStatus::Available;
    // Release order lets a thread that reads the flag with acquire also see what was written
    // before it.
    isFirebaseReady_.store(available, std::memory_order_release);
    // The task runs later on the main thread, so it carries a reference and tests it before use.
    eng::Engine::Get().Post([self = eng::Ref<FirebaseManager>(this), status, available] {
        if (!available) {
            eng::LogError("Could not resolve all analytics dependencies: " + platform::DependencyStatusName(status));
            return;
        }
        if (self) self->OnServiceReady();
    });
}

void FirebaseManager::OnServiceReady() {
    StartRemoteConfig();
    SubscribePush();
    std::vector<::FirebaseEvent> queued;
    // The list is emptied before the replay because FirebaseEvent may append to eventList, which
    // would invalidate a loop running over it.
    queued.swap(eventList);
    for (const ::FirebaseEvent& e : queued) FirebaseEvent(e);
}

void FirebaseManager::StartRemoteConfig() {
    // Defaults go in before the fetch starts, so keys have a value while it runs or if it fails.
    remote_->SetDefaults(ShellConfig().remoteDefaults);
    platform::RemoteConfig* remote = remote_.get();
    remote_->FetchAsync(std::chrono::seconds(0),
                        [this, remote](const platform::FetchInfo& info) {
                            // Activation is requested before OnFetchComplete; in the other order
                            // the ready flag could rise while the old values are still active.
                            if (info.lastFetchStatus == platform::FetchStatus::Success) remote->ActivateAsync();
                            OnFetchComplete(info);
                        });
}

// Worker thread: everything is handed to the main thread, where the activation posted
// just before has run by then.
void FirebaseManager::OnFetchComplete(const platform::FetchInfo& info) {
    eng::Engine::Get().Post([self = eng::Ref<FirebaseManager>(this), info] {
        if (self) self->ReportFetch(info);
    });
}

void FirebaseManager::ReportFetch(const platform::FetchInfo& info) {
    switch (info.lastFetchStatus) {
        case platform::FetchStatus::Success:
            eng::LogInfo(">>>FetchComplete Success");
            // Raised on success only. After a failure or a pending result it stays as it was, and
            // code that waits for it, such as the promotion button, keeps waiting.
            isRemoteReady_.store(true, std::memory_order_release);
            break;
        case platform::FetchStatus::Failure:
            eng::LogInfo(">>>FetchComplete Failure");
            eng::LogInfo(DescribeFetch(info));
            if (info.lastFetchFailureReason == platform::FailureReason::Throttled)
                eng::LogInfo("Fetch throttled until " + FormatUtc(info.throttledEndTime));
            else if (info.lastFetchFailureReason == platform::FailureReason::Error)
                eng::LogInfo("Fetch failed for unknown reason");
            break;
        case platform::FetchStatus::Pending:
            eng::LogInfo(">>>FetchComplete Pending");
            break;
    }
}

void FirebaseManager::SubscribePush() {
    // Keeps a second call from subscribing twice; the same flag tells OnDestroy whether there is
    // something to undo.
    if (pushSubscribed_) return;
    pushSubscribed_ = true;
    platform::Push().Subscribe(
        this, [](const std::string& /*token: neither logged nor kept*/) {},
        [](const platform::PushMessage& message) {
            eng::LogInfo(">>>>Received a new message from: " + message.from);
        });
}

void FirebaseManager::Trace(const std::string& line) const {
    if (GameManager::Instance)
        GameManager::Instance->DebugPrint(line);
    else
        eng::LogInfo("D: " + line);
}

// Copies the pairs in the container's own order and passes them to the overload that takes a
// vector.
void FirebaseManager::FirebaseEvent(const std::string& sEvento, const Parameters& dicParam) {
    std::vector<platform::AnalyticsParameter> parameters;
    parameters.reserve(dicParam.size());
    for (const auto& [name, value] : dicParam) parameters.emplace_back(name, value);
    FirebaseEvent(sEvento, parameters);
}

// Sends an event named s1 with a single parameter, through the vector overload and therefore
// without queueing.
void FirebaseManager::FirebaseEvent(const std::string& s1, const std::string& eventName,
                                    const std::string& eventValue) {
    FirebaseEvent(s1, std::vector<platform::AnalyticsParameter>{{eventName, eventValue}});
}

void FirebaseManager::FirebaseEvent(const std::string& sEvento,
                                    const std::vector<platform::AnalyticsParameter>& parameters) {
    // Nothing is kept here: eventList has no place for a parameter list, so an early event is
    // lost.
    if (!IsReady() || !analytics_) return;
    analytics_->LogEvent(sEvento, parameters);
}

void FirebaseManager::FirebaseEvent(const std::string& eventName, const std::string& eventValue) {
    if (!IsReady() || !analytics_) {
        // The flag true marks a two-string event, so the replay picks this overload again.
        eventList.emplace_back(true, eventName, eventValue);
        Trace("event kept for later: " + eventName + " " + eventValue);
        return;
    }
    // For "main_menu" and "play" this sends either select_content with the parameter main_menu =
    // play, or a bare event named main_menu_play.
    if (USE_SELECT_CONTENT_EVENTS)
        analytics_->LogEvent("select_content", {{eventName, eventValue}});
    else
        analytics_->LogEvent(eventName + "_" + eventValue, {});
    Trace("event sent: " + eventName + " " + eventValue);
}

void FirebaseManager::FirebaseEvent(const std::string& eventName) {
    if (!IsReady() || !analytics_) {
        // The false flag sends the replay to the one-string overload; the second text is unused.
        eventList.emplace_back(false, eventName, "");
        Trace("event kept for later: " + eventName);
        return;
    }
    analytics_->LogEvent(eventName, {});
    Trace("event sent: " + eventName);
}

// Replays a kept event through the overload it came from. If the service is still not ready, that
// overload queues it again.
void FirebaseManager::FirebaseEvent(const ::FirebaseEvent& eventFB) {
    if (eventFB.isSelectContent())
        FirebaseEvent(eventFB.GetStr1(), eventFB.GetStr2());
    else
        FirebaseEvent(eventFB.GetStr1());
}

void FirebaseManager::Evento(const std::string& s1, const std::string& eventName, const std::string& eventValue) {
    FirebaseEvent(s1, eventName, eventValue);
}

// A missing service and a missing key both give an empty string, so callers cannot tell them
// apart.
std::string FirebaseManager::GetRemoteString(const std::string& key) const {
    if (!remote_) return {};
    return remote_->GetString(key).value_or(std::string());
}

double FirebaseManager::GetRemoteNumber(const std::string& key) const { return remote_ ? remote_->GetDouble(key) : 0.0; }

bool FirebaseManager::CharOnlineActivado() const {
    const double value = GetRemoteNumber("chat_multi");
    // Only exactly 1 switches it on; 0.5 or 2 count as off, and so does the 0.0 returned without a
    // service.
    const bool on = value == 1.0;
    eng::LogInfo("chat_multi " + std::to_string(value) + " -> " + (on ? "true" : "false"));
    return on;
}
