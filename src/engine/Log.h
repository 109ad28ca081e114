#pragma once
// The developer log: every trace line of the game goes through here (spdlog underneath).
// Tests can capture the lines to check that bad input produced exactly one clear message.
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The shared developer logger.
spdlog::logger& Log();

inline void LogInfo(const std::string& line) { Log().info(line); }
inline void LogWarning(const std::string& line) { Log().warn(line); }
inline void LogError(const std::string& line) { Log().error(line); }

// Records every line written to the developer log while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // Number of captured lines that contain the given text.
    int Count(const std::string& needle) const;
    int ErrorCount() const;   // lines at warning level or above
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace eng
