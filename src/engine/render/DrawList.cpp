/*
 * Collects vertices and indices into two shared arrays, while each item records its own range in
 * them. Data is always appended to the last item, so one item must be filled before the next
 * begins.
 */
#include "engine/render/DrawList.h"

#include "engine/Log.h"

namespace eng {

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::BeginItem(const DrawOrder& order, const Texture* texture) {
    Item item;
    item.order = order;
    item.texture = texture;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.firstIndex = static_cast<std::uint32_t>(indices_.size());
    items_.push_back(item);
}

// Without an open item, a default untextured world item is started. The first vertex of each item
// gets index 0.
std::uint32_t DrawList::AddVertex(const Vertex& vertex) {
    if (items_.empty()) BeginItem(DrawOrder{}, nullptr);
    vertices_.push_back(vertex);
    return items_.back().vertexCount++;
}

void DrawList::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (items_.empty()) return;
    Item& item = items_.back();
    // Checked against the vertices added so far, so a triangle must follow its corners. Only the
    // first failure is logged.
    if (a >= item.vertexCount || b >= item.vertexCount || c >= item.vertexCount) {
        static bool reported = false;
        if (!reported) LogError("DrawList: triangle index past the item's vertices, triangle dropped");
        reported = true;
        return;
    }
    indices_.insert(indices_.end(), {a, b, c});
    item.indexCount += 3;
}

// Splits along the a-c diagonal: corners 0, 1, 2, 3 give triangles 0-1-2 and 0-2-3.
void DrawList::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void DrawList::AddMesh(const DrawOrder& order, const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices) {
    BeginItem(order, texture);
    for (const Vertex& v : vertices) AddVertex(v);
    // One or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) AddTriangle(indices[i], indices[i + 1], indices[i + 2]);
}

}  // namespace eng
