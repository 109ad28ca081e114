/*
 * Draws a text through a cached layout block. SetText stamps each real change with a number from a
 * counter shared by all text meshes, and Draw passes the text to the block only when that stamp
 * differs from the last one passed.
 */
#include "engine/scene/TextMesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

std::uint64_t& TextMesh::Changes() {
    static std::uint64_t changes = 0;
    return changes;
}

void TextMesh::SetText(std::string_view newText) {
    if (newText == text_) return;
    text_.assign(newText);
    textVersion_ = ++Changes();
}

void TextMesh::Draw(DrawContext& context) {
    if (text_.empty()) return;
    TextLayoutOptions options;
    options.fontSize = fontSize;
    options.horizontal = alignment;
    options.vertical = anchor;
    options.richText = richText;
    options.color = glm::vec4(1.0f);  // the colour is a tint, so a colour change keeps the layout
    block_.SetOptions(options);
    if (laidVersion_ != textVersion_) {
        block_.SetText(text_);
        laidVersion_ = textVersion_;
    }
    const TextLayout& layout = block_.Layout(context.fonts);
    // Stored before the check for quads, so WorldSize follows a layout without glyphs too.
    size_ = layout.size;
    if (layout.quads.empty()) return;
    // Scales layout pixels to world units: at 0.01, 48 pixels become 0.48.
    const glm::mat4 toWorld = glm::scale(transform().localToWorldMatrix(), glm::vec3(characterSize, characterSize, 1.0f));
    AddText(context.list, WorldOrder(), layout.quads, toWorld, ToVec4(color));
}

}  // namespace eng
