#pragma once
#include "engine/render/Text.h"
#include "engine/scene/Renderer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Text standing in its object's local x-y plane (a land's troop number): laid out with the font
// at `fontSize` pixels, each layout pixel `characterSize` world units high, aligned around the
// object's origin. It is laid out again only when the text or its look changes.
class TextMesh : public Renderer {
    std::string text_;   // first, so the view below is bound to a constructed string

public:
    TextMesh() = default;
    explicit TextMesh(std::string_view initialText) { SetText(initialText); }

    // The shown text, to read; it changes through SetText, which counts the change.
    const std::string& text{text_};
    Color color = Color::White();
    int fontSize = 48;
    float characterSize = 0.01f;  // world units per layout pixel
    HorizontalAlign alignment = HorizontalAlign::Center;
    VerticalAlign anchor = VerticalAlign::Middle;
    bool richText = false;

    // Shows another text; a text equal to the shown one changes nothing.
    void SetText(std::string_view newText);
    // A number that moves whenever the text changes and that no other text mesh's text ever had
    // (0: never set, so empty).
    std::uint64_t textVersion() const { return textVersion_; }
    // Counts the text changes of all text meshes: while it stands, no text mesh's text changed.
    static std::uint64_t TextChanges() { return Changes(); }

    // How often the text was laid out (it should not grow while the text stays the same).
    int LayoutCount() const { return block_.LayoutCount(); }
    // Size of the laid-out text in world units before the object's scale (after a draw).
    glm::vec2 WorldSize() const { return size_ * characterSize; }

    void Draw(DrawContext& context) override;

private:
    static std::uint64_t& Changes();
    std::uint64_t textVersion_ = 0;
    std::uint64_t laidVersion_ = 0;   // the text version the block holds
    TextBlock block_;
    glm::vec2 size_{0.0f};
};

}  // namespace eng
