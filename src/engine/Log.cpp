#include "engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace eng {

spdlog::logger& Log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("game");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::debug);
        return l;
    }();
    return *logger;
}

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;
    mutable std::mutex linesMutex;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(linesMutex);
        lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Log().sinks().push_back(sink_); }

LogCapture::~LogCapture() {
    auto& sinks = Log().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(sink_->linesMutex);
    std::vector<std::string> out;
    for (auto& [level, text] : sink_->lines) out.push_back(text);
    return out;
}

int LogCapture::Count(const std::string& needle) const {
    std::lock_guard lock(sink_->linesMutex);
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
        [&](auto& l) { return l.second.find(needle) != std::string::npos; }));
}

int LogCapture::ErrorCount() const {
    std::lock_guard lock(sink_->linesMutex);
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
        [](auto& l) { return l.first >= spdlog::level::warn; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->linesMutex);
    sink_->lines.clear();
}

}  // namespace eng
