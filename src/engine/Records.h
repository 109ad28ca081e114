#pragma once
// Small data records shared by game code and drawing, with no drawing in them.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static Color FromRGBA8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; false (and white) when the text is not a colour.
    static bool TryParseHtml(const std::string& text, Color& out);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

Color Lerp(const Color& a, const Color& b, float t);

// A picture by name (a file under assets/, or a generated one); empty means none.
struct Picture {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Picture&) const = default;
};

// A material: main colour and an optional scrolling pattern.
struct Material {
    std::string name;
    Color color = Color::White();
    Picture pattern;
    glm::vec2 patternSpeed{0.0f};    // texture offset per second
    glm::vec2 patternOffset{0.0f};
    glm::vec2 patternScale{1.0f};
};

// What a renderer draws with: its list of materials (the first is the main one).
struct MaterialList {
    std::vector<Material> materials;
    Material& main() {
        if (materials.empty()) materials.emplace_back();
        return materials.front();
    }
};

// A sound clip by name, with its duration when known.
struct ClipHandle {
    std::string name;
    float duration = 0.0f;
    bool empty() const { return name.empty(); }
    bool operator==(const ClipHandle& o) const { return name == o.name; }
};

}  // namespace eng
