/*
 * Moves remote values through three maps: defaults, fetched and active. A fetch runs on a single
 * worker thread, takes its outcome from the script or from a file, and posts the values to the
 * engine, which puts them in the fetched map. Activation is posted too and merges fetched into
 * active. Reads look in active first and then in defaults, so fetched values stay unseen until
 * activation has run.
 */
#include "platform/RemoteConfig.h"

#include "engine/Engine.h"
#include "engine/FileRead.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace platform {

std::optional<std::map<std::string, std::string>> ParseRemoteValues(const std::string& jsonText,
                                                                    const std::string& source, std::string* problem) {
    const eng::JsonRead read = eng::ParseJsonStrict(jsonText);
    const nlohmann::json& root = read.value;
    if (root.is_discarded() || !root.is_object()) {
        const std::string line = "remote config: " + eng::LogSafe(source) +
                                 (read.tooDeep ? " nests values too deeply" : " is not a JSON object") + "; ignored";
        if (problem)
            *problem = line;
        else
            eng::LogError(line);
        return std::nullopt;
    }
    // For example, {"lives": 3, "name": "x"} gives the texts 3 and x. The replace handler keeps
    // dump from throwing on invalid UTF-8.
    std::map<std::string, std::string> values;
    // Non-text values are kept as their JSON text; the depth limit above bounds the dump.
    for (const auto& [key, value] : root.items())
        values[key] = value.is_string() ? value.get<std::string>()
                                        : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return values;
}

RemoteConfig::RemoteConfig(std::filesystem::path assetsFile, std::filesystem::path dataFolder)
    : assetsFile_(std::move(assetsFile)), dataFolder_(std::move(dataFolder)) {}

// The worker uses this object, and destroying a thread that is still joinable would end the
// program.
RemoteConfig::~RemoteConfig() { JoinWorker(); }

void RemoteConfig::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

void RemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) {
    for (const auto& [k, v] : defaults) values_->defaults[k] = v;
}

void RemoteConfig::ScriptNextFetch(std::optional<ScriptedFetch> script) {
    std::lock_guard lock(scriptMutex_);
    script_ = std::move(script);
}

ScriptedFetch RemoteConfig::ReadFile(std::string& problem) const {
    ScriptedFetch result;
    // Failure is the starting state; only a file that was read and parsed turns it into success.
    result.info.lastFetchStatus = FetchStatus::Failure;
    result.info.lastFetchFailureReason = FailureReason::Error;
    std::error_code ec;
    std::filesystem::path file = dataFolder_ / kDataFileName;
    // The override replaces the shipped file as a whole. If it exists but can't be read or parsed,
    // the fetch fails instead of falling back.
    if (dataFolder_.empty() || !std::filesystem::exists(file, ec)) file = assetsFile_;
    const eng::FileReadResult read = eng::ReadRegularFile(file, kMaxFileBytes);
    if (read.status != eng::FileReadStatus::Read) {
        problem = "remote config: " + file.string() + " " + eng::Describe(read);
        return result;
    }
    if (auto values = ParseRemoteValues(read.text, file.string(), &problem)) {
        result.values = std::move(*values);
        result.info.lastFetchStatus = FetchStatus::Success;
        result.info.lastFetchFailureReason = FailureReason::None;
    }
    return result;
}

void RemoteConfig::FetchAsync(std::chrono::seconds /*cacheAge*/, FetchDone done) {
    // Blocks the caller until the previous fetch and its callback have ended, so the callback must
    // not start a fetch itself.
    JoinWorker();
    std::optional<ScriptedFetch> script;
    {
        std::lock_guard lock(scriptMutex_);
        // Copied, not taken, so the script serves later fetches until it is replaced.
        script = script_;
    }
    // Posted actions may run after this object is gone; the weak pointer then makes them do
    // nothing.
    std::weak_ptr<Values> target = values_;
    worker_ = std::thread([this, script = std::move(script), target, done = std::move(done)] {
        std::string problem;
        ScriptedFetch outcome = script ? *script : ReadFile(problem);
        if (!problem.empty()) eng::Engine::Get().Post([problem] { eng::LogError(problem); });
        if (outcome.info.lastFetchStatus == FetchStatus::Success) {
            // The values themselves belong to the main thread.
            eng::Engine::Get().Post([target, values = std::move(outcome.values)]() mutable {
                if (auto v = target.lock()) v->fetched = std::move(values);
            });
        }
        if (done) done(outcome.info);
    });
}

void RemoteConfig::ActivateAsync() {
    std::weak_ptr<Values> target = values_;
    eng::Engine::Get().Post([target] {
        if (auto v = target.lock()) {
            // A merge: a key absent from the latest fetch keeps its earlier active value.
            for (const auto& [k, value] : v->fetched) v->active[k] = value;
        }
    });
}

std::optional<std::string> RemoteConfig::GetString(const std::string& key) const {
    if (auto it = values_->active.find(key); it != values_->active.end()) return it->second;
    if (auto it = values_->defaults.find(key); it != values_->defaults.end()) return it->second;
    return std::nullopt;
}

double RemoteConfig::GetDouble(const std::string& key) const {
    const std::optional<std::string> text = GetString(key);
    if (!text || text->empty()) return 0.0;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // The whole text must be a number: 12.5 gives 12.5, while 12px stops at the p and gives 0.
    return (end && *end == '\0') ? value : 0.0;
}

}  // namespace platform
