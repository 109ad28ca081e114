#include "engine/JsonRead.h"

#include <cstdio>

namespace eng {
namespace {

using nlohmann::json;

JsonRead Parse(std::string_view text, int maxDepth) {
    JsonRead result;
    bool droppedInMember = false;   // something was cut below the current top-level member
    const json::parser_callback_t dropDeep = [&](int depth, json::parse_event_t event, json&) {
        using Event = json::parse_event_t;
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
            result.tooDeep = droppedInMember = true;
            return false;
        }
        // Ends of a top-level member or element: drop all of it when it was cut.
        if ((event == Event::object_end || event == Event::array_end) && depth == 1 && droppedInMember) {
            droppedInMember = false;
            return false;
        }
        return true;
    };
    result.value = json::parse(text.begin(), text.end(), dropDeep, /*allow_exceptions=*/false);
    // The parser leaves a dropped array inside an object as a discarded member.
    if (result.tooDeep && result.value.is_structured()) {
        for (auto it = result.value.begin(); it != result.value.end();) {
            if (it->is_discarded())
                it = result.value.erase(it);
            else
                ++it;
        }
    }
    return result;
}

// Length of the UTF-8 sequence starting at text[at], or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

JsonRead ParseJsonStrict(std::string_view text, int maxDepth) {
    JsonRead result = Parse(text, maxDepth);
    if (result.tooDeep) result.value = json(json::value_t::discarded);
    return result;
}

JsonRead ParseJsonDroppingDeep(std::string_view text, int maxDepth) { return Parse(text, maxDepth); }

std::string LogSafe(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    for (std::size_t at = 0; at < text.size();) {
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
            case '\\': out += "\\\\"; ++at; continue;
            default: break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
            ++at;
            continue;
        }
        const std::size_t length = Utf8Length(text, at);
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

}  // namespace eng
