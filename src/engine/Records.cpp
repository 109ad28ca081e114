/*
 * Parses #RRGGBB and #RRGGBBAA texts into colours and blends two colours channel by channel.
 */
#include "engine/Records.h"

#include <cctype>

namespace eng {

bool Color::TryParseHtml(const std::string& text, Color& out) {
    // Set before any check, so a failed parse still leaves a defined colour in out.
    out = White();
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < text.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return false;
        // Indices 1, 3, 5, 7 fill v[0] to v[3]; a 7-character text stops at v[2] and keeps alpha
        // 255.
        v[(i - 1) / 2] = static_cast<unsigned>(std::stoul(text.substr(i, 2), nullptr, 16));
    }
    out = FromRGBA8(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]), static_cast<std::uint8_t>(v[2]),
                    static_cast<std::uint8_t>(v[3]));
    return true;
}

// t is not clamped, so values outside 0 to 1 extrapolate.
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace eng
