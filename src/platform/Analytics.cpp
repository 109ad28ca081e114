/*
 * Runs the dependency check on a worker thread and writes events to one of two sinks. The base
 * class owns the thread, and each sink's destructor joins it before its own members go away.
 * JsonLinesAnalytics reopens its file for every event, while InMemoryAnalytics guards its list
 * with a mutex.
 */
#include "platform/Analytics.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

namespace platform {

std::string DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

Analytics::~Analytics() { JoinWorker(); }

// An earlier check is joined first, since assigning to a std::thread that is still joinable ends
// the program. The call can therefore block while that check is held, and `done` must not call it
// from the worker itself.
void Analytics::CheckAndFixDependencies(CheckDone done) {
    if (worker_.joinable()) worker_.join();   // an earlier check (the hold stays as set)
    // Read before the thread starts, so a later change to `checkResult` affects only the next
    // check.
    const DependencyStatus answer = checkResult.load();
    worker_ = std::thread([this, done = std::move(done), answer] {
        // The hold is bounded: after 10,000 sleeps of at least 1 ms each, the check answers even
        // if it is still held.
        for (int waited = 0; holdCheck.load() && waited < 10'000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (done) done(answer);
    });
}

// The hold is released before joining; otherwise a held worker would keep the caller waiting until
// its limit ran out.
void Analytics::JoinWorker() {
    holdCheck = false;
    if (worker_.joinable()) worker_.join();
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

// Joined here and not just in the base: `done` may still use this object, and by the time the base
// destructor runs the derived members are gone.
JsonLinesAnalytics::~JsonLinesAnalytics() { JoinWorker(); }

std::string JsonLinesAnalytics::ToJsonLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        if (const auto* text = std::get_if<std::string>(&p.value))
            entry["value"] = *text;
        else
            entry["value"] = std::get<std::int64_t>(p.value);
        params.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = std::move(params);
    // An indent of -1 keeps the event on one line, and invalid UTF-8 is replaced instead of making
    // dump throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) {
        // The flag limits the warning to one per object, but each later event still tries to open
        // the file.
        if (!warned_) eng::LogWarning("analytics: cannot append to " + file_.string() + "; events are dropped");
        warned_ = true;
        return;
    }
    out << ToJsonLine(name, parameters) << '\n';
}

InMemoryAnalytics::~InMemoryAnalytics() { JoinWorker(); }

void InMemoryAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, parameters});
}

// Returns a copy made under the lock, so the caller can walk it while other threads log.
std::vector<AnalyticsEvent> InMemoryAnalytics::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void InMemoryAnalytics::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace platform
