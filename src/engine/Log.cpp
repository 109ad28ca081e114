/*
 * Provides one shared logger, turns arbitrary text into single printable lines, and records
 * messages for later inspection. Log() builds the logger with its console sink on first use, and
 * the other logger functions go through it. A LogCapture adds a sink of its own behind the console
 * one for as long as it lives, so QuietConsole can silence the console while captures keep
 * receiving.
 */
#include "engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {

// Length of the UTF-8 sequence starting at text[at], or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and leads above F4 would pass U+10FFFF, so they
    // fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

std::string Escape(std::string_view text, std::size_t maxBytes, bool escapeBackslash) {
    std::string out;
    // Taking the smaller size matters when maxBytes is npos, where adding 8 would wrap around.
    out.reserve(std::min(text.size(), maxBytes) + 8);
    for (std::size_t at = 0; at < text.size();) {
        // The limit is tested between pieces, so no escape or character is split and the result
        // may run past it. With maxBytes 5, "abcd", a newline and "x" give 4 bytes, then 6, then
        // "..." for 9 in all.
        if (out.size() >= maxBytes) {
            out += "...";
            break;
        }
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        char escape[8];
        switch (c) {
            case '\n': out += "\\n"; ++at; continue;
            case '\r': out += "\\r"; ++at; continue;
            case '\t': out += "\\t"; ++at; continue;
            default: break;
        }
        // Doubling the backslash keeps a real newline distinct from a typed backslash followed by
        // n.
        if (c == '\\' && escapeBackslash) {
            out += "\\\\";
            ++at;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
            ++at;
            continue;
        }
        const std::size_t length = Utf8Length(text, at);
        // Only the one bad byte is consumed, so C3 41 becomes \xC3 followed by a plain A.
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
            ++at;
            continue;
        }
        // C1 controls (U+0080..U+009F) and the line/paragraph separators are escaped too.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        const bool separator = length == 3 && byte == 0xE2 && static_cast<unsigned char>(text[at + 1]) == 0x80 &&
                               (static_cast<unsigned char>(text[at + 2]) == 0xA8 ||
                                static_cast<unsigned char>(text[at + 2]) == 0xA9);
        if (c1 || separator) {
            // Every byte of the character is written out: U+0085, stored as C2 85, becomes
            // \xC2\x85.
            for (std::size_t i = 0; i < length; ++i) {
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[at + i]));
                out += escape;
            }
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

// Text that passes would leave Escape unchanged when backslashes are kept, which lets OneLine just
// copy it.
bool IsPlainLine(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) return false;
    }
    return true;
}

}  // namespace

std::string LogSafe(std::string_view text, std::size_t maxBytes) { return Escape(text, maxBytes, true); }

// Neither shortens the line nor touches backslashes, so parts already put through LogSafe are not
// escaped twice.
std::string OneLine(std::string_view line) {
    if (IsPlainLine(line)) return std::string(line);
    return Escape(line, std::string_view::npos, false);
}

// The static runs its initialiser once, even with several threads; registering the name "game"
// again would make spdlog throw.
spdlog::logger& Log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("game");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::debug);
        return l;
    }();
    return *logger;
}

void QuietConsole() {
    auto& sinks = Log().sinks();
    if (!sinks.empty()) sinks.front()->set_level(spdlog::level::off);   // the console sink comes first
}

// Readers do not hold the base sink's own mutex, so linesMutex guards the lines between them and
// the logging threads.
struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;
    mutable std::mutex linesMutex;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(linesMutex);
        // The payload is only a view of the message being logged, so it is copied.
        lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Log().sinks().push_back(sink_); }

LogCapture::~LogCapture() {
    auto& sinks = Log().sinks();
    // Matches by pointer, leaving the console and other captures in place.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(sink_->linesMutex);
    // Hands back copies, so the caller can use them after the lock is released.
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
    // Warnings count too, along with everything more severe.
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
        [](auto& l) { return l.first >= spdlog::level::warn; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->linesMutex);
    sink_->lines.clear();
}

}  // namespace eng
