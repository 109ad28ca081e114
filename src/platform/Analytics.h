#pragma once
// Our local analytics service: events with ordered parameters (text or 64-bit integer
// values), a start-up dependency check that answers on a worker thread, and two sinks:
// JSON lines appended to a file in the data folder, or an in-memory record for tests.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace platform {

// One event parameter: a name with a text or a 64-bit integer value.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

// Result of the start-up dependency check.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

std::string DependencyStatusName(DependencyStatus status);

// The service the analytics façade talks to.
class Analytics {
public:
    using CheckDone = std::function<void(DependencyStatus)>;

    virtual ~Analytics();

    // Checks (and where possible fixes) the service's dependencies; `done` runs on a worker
    // thread. The answer is `checkResult` (Available unless a test scripts otherwise).
    void CheckAndFixDependencies(CheckDone done);
    // Records one event with its parameters in order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // Waits for a running dependency check to finish (called before destruction).
    void JoinWorker();

    std::atomic<DependencyStatus> checkResult{DependencyStatus::Available};
    // Tests: while held, a started check waits on its worker thread before it answers.
    std::atomic<bool> holdCheck{false};

private:
    std::thread worker_;
};

// Appends every event as one JSON line {"event":..., "params":[{"name":..,"value":..}, ...]}.
class JsonLinesAnalytics final : public Analytics {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
    ~JsonLinesAnalytics() override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    const std::filesystem::path& file() const { return file_; }

    // The JSON line an event is written as (no trailing newline).
    static std::string ToJsonLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

private:
    std::filesystem::path file_;
    bool warned_ = false;
};

// Keeps every event in memory (tests).
class InMemoryAnalytics final : public Analytics {
public:
    ~InMemoryAnalytics() override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    std::vector<AnalyticsEvent> Events() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
