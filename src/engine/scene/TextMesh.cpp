#include "engine/scene/TextMesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

void TextMesh::Draw(DrawContext& context) {
    if (text.empty()) return;
    TextLayoutOptions options;
    options.fontSize = fontSize;
    options.horizontal = alignment;
    options.vertical = anchor;
    options.richText = richText;
    options.color = glm::vec4(1.0f);  // the colour is a tint, so a colour change keeps the layout
    block_.SetOptions(options);
    if (block_.GetText() != text) block_.SetText(text);
    const TextLayout& layout = block_.Layout(context.fonts);
    size_ = layout.size;
    if (layout.quads.empty()) return;
    const glm::mat4 toWorld = glm::scale(transform().localToWorldMatrix(), glm::vec3(characterSize, characterSize, 1.0f));
    AddText(context.list, WorldOrder(), layout.quads, toWorld, ToVec4(color));
}

}  // namespace eng
