#pragma once
// Our local remote-configuration service: registered defaults, then values fetched from a
// JSON object file (the assets default, replaced by remote_config.json in the data folder
// when that exists). A fetch completes on a worker thread with success, failure
// (throttled or error) or pending; tests can script the outcome. The fetched values are
// handed to the main thread through the engine's executor and become readable once
// activated there. Values are read on the main thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

enum class FetchStatus { Success, Failure, Pending };
enum class FailureReason { None, Throttled, Error };

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FailureReason lastFetchFailureReason = FailureReason::None;
    std::chrono::system_clock::time_point throttledEndTime{};
};

// A scripted outcome for tests; without one the fetch reads the file.
struct ScriptedFetch {
    FetchInfo info;
    std::map<std::string, std::string> values;   // delivered on success
};

class RemoteConfig {
public:
    using FetchDone = std::function<void(const FetchInfo&)>;

    static constexpr const char* kDataFileName = "remote_config.json";
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

    // `assetsFile`: the shipped values; `dataFolder`: where an override file may lie.
    RemoteConfig(std::filesystem::path assetsFile, std::filesystem::path dataFolder);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Main thread.
    void SetDefaults(const std::map<std::string, std::string>& defaults);
    // Starts a fetch; `done` runs on a worker thread once it ends. The fetched values
    // reach the main thread (posted) before `done` runs.
    void FetchAsync(std::chrono::seconds cacheAge, FetchDone done);
    // Makes the last fetched values readable; runs on the main thread on the next frame.
    void ActivateAsync();

    // Main thread: the active value, else the default, else nullopt.
    std::optional<std::string> GetString(const std::string& key) const;
    // The value read as a number (0 when absent or not a number).
    double GetDouble(const std::string& key) const;

    // Tests: the outcome of the next fetches (nullopt: read the file).
    void ScriptNextFetch(std::optional<ScriptedFetch> script);

    // Waits for a running fetch (destruction, tests).
    void JoinWorker();

private:
    struct Values {
        std::map<std::string, std::string> defaults;
        std::map<std::string, std::string> fetched;
        std::map<std::string, std::string> active;
    };
    // Worker thread: the file's values; a problem is described in `problem`, not logged.
    ScriptedFetch ReadFile(std::string& problem) const;

    std::filesystem::path assetsFile_;
    std::filesystem::path dataFolder_;
    std::shared_ptr<Values> values_ = std::make_shared<Values>();
    std::mutex scriptMutex_;
    std::optional<ScriptedFetch> script_;
    std::thread worker_;
};

// Reads a JSON object of remote values: texts stay texts, other JSON is kept as its dump.
// nullopt when the text is not a JSON object: one log line naming `source`, or, when
// `problem` is given (worker threads), that line stored there instead.
std::optional<std::map<std::string, std::string>> ParseRemoteValues(const std::string& jsonText,
                                                                    const std::string& source,
                                                                    std::string* problem = nullptr);

}  // namespace platform
