#pragma once
// The developer log: every trace line of the game goes through here (spdlog underneath).
// Tests can capture the lines to check that bad input produced exactly one clear message.
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The shared developer logger.
spdlog::logger& Log();

// Makes text from outside safe to put in one log line: control characters (newlines
// included), DEL and backslashes are written as escapes, and bytes that are not UTF-8 as
// \xHH, so it can neither forge a line nor garble the terminal. Long texts are cut at
// maxBytes with "..." appended.
std::string LogSafe(std::string_view text, std::size_t maxBytes = 2000);

// The line as written: control characters and broken UTF-8 escaped as LogSafe does (a
// line is always one line), backslashes and length kept.
std::string OneLine(std::string_view line);

inline void LogInfo(const std::string& line) { Log().info(OneLine(line)); }
inline void LogWarning(const std::string& line) { Log().warn(OneLine(line)); }
inline void LogError(const std::string& line) { Log().error(OneLine(line)); }

// Stops writing the log to the console (fuzzing runs); captures still see every line.
void QuietConsole();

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
