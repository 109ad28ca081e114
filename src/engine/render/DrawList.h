#pragma once
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// One corner of a drawn triangle. World items use all three coordinates; screen items use x and
// y in pixels (y up from the bottom-left corner). Colours are RGBA in [0, 1] and tint the texture.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

enum class DrawSpace { World, Screen };

// Where an item goes in the painter's order. World items: lower sorting order first, then the
// farther first (depth = distance along the view; left unset, the submitter takes the depth of
// the item's centre). Screen items are drawn after the world, by sorting order, then in the
// order they were added.
struct DrawOrder {
    DrawSpace space = DrawSpace::World;
    int sortingOrder = 0;
    bool hasDepth = false;
    float depth = 0.0f;

    static DrawOrder World(int sortingOrder = 0) { return {DrawSpace::World, sortingOrder, false, 0.0f}; }
    static DrawOrder WorldAtDepth(float depth, int sortingOrder = 0) {
        return {DrawSpace::World, sortingOrder, true, depth};
    }
    static DrawOrder Screen(int sortingOrder = 0) { return {DrawSpace::Screen, sortingOrder, false, 0.0f}; }
};

// The triangles of one frame, gathered item by item and submitted together. Vertices and
// indices of all items share two arrays, so a frame allocates nothing once they have grown.
class DrawList {
public:
    struct Item {
        DrawOrder order;
        const Texture* texture = nullptr;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void Clear();

    // Starts a new item; the vertices and triangles added next belong to it. Triangle indices
    // count from the item's first vertex.
    void BeginItem(const DrawOrder& order, const Texture* texture);
    std::uint32_t AddVertex(const Vertex& vertex);  // returns the vertex's index within the item
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);  // a-b-c-d around

    // A whole mesh as one item.
    void AddMesh(const DrawOrder& order, const Texture* texture, std::span<const Vertex> vertices,
                 std::span<const std::uint32_t> indices);

    std::span<const Item> Items() const { return items_; }
    std::span<const Vertex> Vertices() const { return vertices_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }
    bool Empty() const { return items_.empty(); }

private:
    std::vector<Item> items_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace eng
