#pragma once
#include "engine/render/Text.h"
#include "engine/scene/Renderer.h"

#include <string>

namespace eng {

// Text standing in its object's local x-y plane (a land's troop number): laid out with the font
// at `fontSize` pixels, each layout pixel `characterSize` world units high, aligned around the
// object's origin. It is laid out again only when the text or its look changes.
class TextMesh : public Renderer {
public:
    TextMesh() = default;
    explicit TextMesh(std::string initialText) : text(std::move(initialText)) {}

    std::string text;
    Color color = Color::White();
    int fontSize = 48;
    float characterSize = 0.01f;  // world units per layout pixel
    HorizontalAlign alignment = HorizontalAlign::Center;
    VerticalAlign anchor = VerticalAlign::Middle;
    bool richText = false;

    // How often the text was laid out (it should not grow while the text stays the same).
    int LayoutCount() const { return block_.LayoutCount(); }
    // Size of the laid-out text in world units before the object's scale (after a draw).
    glm::vec2 WorldSize() const { return size_ * characterSize; }

    void Draw(DrawContext& context) override;

private:
    TextBlock block_;
    glm::vec2 size_{0.0f};
};

}  // namespace eng
