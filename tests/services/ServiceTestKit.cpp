/*
 * Gives the service tests their surroundings: a throwaway data folder, the service as a child
 * process or inside the test process, and helpers that step the engine until something has
 * happened. Spawn, WaitBounded and ReadAll start a child, reap it within a limit and read back its
 * stderr from a temporary file. ServiceProcess and RunProgram both build on them: the first keeps
 * the child running and learns its ports from the ready line, the second waits for it to exit.
 */
#include "ServiceTestKit.h"

#include "engine/Paths.h"
#include "engine/Prefs.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace servicetest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// mkdtemp fills in the X characters in place, so templ names the real folder afterwards. The
// override is set before the preferences are reopened, so that they come from the new folder.
TempDataDir::TempDataDir() {
    std::string templ = (fs::temp_directory_path() / "ostrane-online-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("no temporary folder");
    dir_ = templ;
    eng::SetDataDirOverride(dir_);
    eng::ReopenPrefsForTests();
}

TempDataDir::~TempDataDir() {
    eng::ReopenPrefsForTests();
    eng::SetDataDirOverride({});
    // With an error code, a failed deletion is ignored and not thrown out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

namespace {

// Starts `argv` with stdout to a pipe (when `out` is set) and stderr to `errFile`.
pid_t Spawn(const std::vector<std::string>& argv, int* out, const fs::path& errFile) {
    int pipeFds[2] = {-1, -1};
    if (out && pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) {
        // The write end becomes stdout first, and only then are both original descriptors closed
        // in the child.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    // These pointers refer to the strings in argv, which must stay alive until the spawn call
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (out) {
        // The parent gives up its copy of the write end. While it stayed open, reading would not
        // report the end of the stream after the child's death.
        close(pipeFds[1]);
        *out = pipeFds[0];
    }
    return pid;
}

// Waits for the child within `limit`; kills it when it overruns. Returns its exit status (-1 when killed).
int WaitBounded(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // waitpid returns 0 while the child is running. Death by a signal gives -1, like an
        // overrun.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    // Collects the killed child so that no zombie process is left.
    waitpid(pid, &status, 0);
    return -1;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Port 0 lets the system choose, so several services can run side by side. The caller's arguments
// follow the fixed ones.
ServiceProcess::ServiceProcess(const std::vector<std::string>& args) {
    std::string templ = (fs::temp_directory_path() / "ostrane-services-log-XXXXXX").string();
    int fd = mkstemp(templ.data());
    if (fd >= 0) close(fd);
    logFile_ = templ;
    std::vector<std::string> argv = {OSTRANE_SERVICES_EXE, "--http-port", "0", "--relay-port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    int out = -1;
    pid_ = Spawn(argv, &out, logFile_);
    if (pid_ < 0) return;
    // Read the ready line, bounded: the pipe is polled without blocking.
    fcntl(out, F_SETFL, O_NONBLOCK);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Ends at a full line, at the end of the stream (the child exited) or after 10 s.
    while (std::chrono::steady_clock::now() < deadline && text.find('\n') == std::string::npos) {
        char buffer[256];
        const ssize_t n = read(out, buffer, sizeof buffer);
        if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0) break;
        else std::this_thread::sleep_for(10ms);
    }
    close(out);
    // Both numbers must be read: "ready http_port=4001 relay_port=4002" gives 2. Otherwise the
    // HTTP port is set to 0 to mark the failed start.
    if (sscanf(text.c_str(), "ready http_port=%d relay_port=%d", &httpPort_, &relayPort_) != 2) httpPort_ = 0;
}

ServiceProcess::~ServiceProcess() {
    Stop();
    std::error_code ec;
    fs::remove(logFile_, ec);
}

// May be called again, as the destructor does after a test has stopped the service: pid_ is -1 by
// then and the stored status is returned.
int ServiceProcess::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        status_ = WaitBounded(pid_, 5000ms);
        pid_ = -1;
    }
    return status_;
}

std::string ServiceProcess::LogText() const { return ReadAll(logFile_); }

// The output is the program's stderr; stdout is not captured. The status is -1 if the program
// could not start or overran the limit.
int RunProgram(const std::vector<std::string>& argv, std::chrono::seconds limit, std::string* output) {
    std::string templ = (fs::temp_directory_path() / "ostrane-run-log-XXXXXX").string();
    int fd = mkstemp(templ.data());
    if (fd >= 0) close(fd);
    const pid_t pid = Spawn(argv, nullptr, templ);
    const int status = pid > 0 ? WaitBounded(pid, limit) : -1;
    if (output) *output = ReadAll(templ);
    std::error_code ec;
    fs::remove(templ, ec);
    return status;
}

InProcessService::InProcessService(services::ServiceConfig config) {
    config.httpPort = 0;
    config.relayPort = 0;
    host = std::make_unique<services::ServiceHost>(config, &clock);
    std::string error;
    if (!host->Start(error)) throw std::runtime_error("the in-process service did not start: " + error);
}

// The condition is tested before the first step, so one that already holds costs no step. It is
// called repeatedly and may do work, such as draining a transport.
bool PumpUntil(eng::HeadlessRunner& runner, const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runner.Step();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The socket is bound to port 0, the system's choice is read back, and the socket is closed
// without ever listening. Returns 0 on failure.
int UnusedTcpPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

platform::Player NamedPlayer(const std::string& name) {
    platform::Player p;
    p.data["PlayerName"] = platform::DataObject{platform::Visibility::Member, name, ""};
    return p;
}

}  // namespace servicetest
