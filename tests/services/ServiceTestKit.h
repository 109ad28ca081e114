#pragma once
// Shared pieces of the online service tests: a fresh data folder per test, the service
// program started on free loopback ports (stopped by its own pid), an in-process service on
// a hand-moved clock, and pumping the headless engine until an asynchronous call is done
// (bounded in real time, since the answers come from real sockets).
#include "engine/headless/HeadlessRunner.h"
#include "platform/online/OnlineTypes.h"
#include "services/ServiceHost.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servicetest {

// A temporary data folder that the engine uses while the object lives.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// The service program in a child process, on free ports.
class ServiceProcess {
public:
    // Starts the program with `args` added to "--http-port 0 --relay-port 0"; waits (at most
    // 10 s) for its ready line. `ok()` tells whether it came.
    explicit ServiceProcess(const std::vector<std::string>& args = {});
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool ok() const { return httpPort_ > 0; }
    int httpPort() const { return httpPort_; }
    int relayPort() const { return relayPort_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(httpPort_); }
    // Stops the program (SIGTERM, then SIGKILL after 5 s); returns its exit status.
    int Stop();
    // Everything the program wrote to its error stream (its log), after Stop.
    std::string LogText() const;

private:
    pid_t pid_ = -1;
    int httpPort_ = 0;
    int relayPort_ = 0;
    std::filesystem::path logFile_;
    int status_ = -1;
};

// Runs a program to its end (bounded); returns its exit status and collects its output.
int RunProgram(const std::vector<std::string>& argv, std::chrono::seconds limit, std::string* output);

// An in-process service on a hand-moved clock, on free loopback ports.
struct InProcessService {
    explicit InProcessService(services::ServiceConfig config = {});
    services::ManualServiceClock clock;
    std::unique_ptr<services::ServiceHost> host;
    std::string url() const { return host->baseUrl(); }
};

// Steps the headless engine (one frame, then a short real sleep) until `done` holds or
// `limit` of real time has passed; true when it held.
bool PumpUntil(eng::HeadlessRunner& runner, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(8000));

// Holds the outcome of one asynchronous call.
template <class T>
struct Outcome {
    std::optional<platform::OnlineResult<T>> result;
    platform::OnlineDone<T> Done() {
        return [this](platform::OnlineResult<T> r) { result.emplace(std::move(r)); };
    }
    bool arrived() const { return result.has_value(); }
    bool ok() const { return result && result->ok(); }
    const T& value() const { return result->value(); }
    platform::OnlineErrorCode code() const { return result->error().code; }
};

// Waits for `outcome` by pumping; fails the test when it never arrives.
template <class T>
const Outcome<T>& Await(eng::HeadlessRunner& runner, Outcome<T>& outcome) {
    EXPECT_TRUE(PumpUntil(runner, [&] { return outcome.arrived(); })) << "the call never completed";
    return outcome;
}

// A loopback TCP port that nothing listens on (taken from the system, then let go).
int UnusedTcpPort();

// The player record the lobby scene sends.
platform::Player NamedPlayer(const std::string& name);

}  // namespace servicetest
