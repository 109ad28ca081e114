#pragma once
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// A vertex after projection, in the renderer's pixels (y down), as SDL_RenderGeometryRaw takes it.
struct ScreenVertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0.0f;
    float v = 0.0f;
};

// One SDL_RenderGeometry call of the last submission: consecutive items with the same texture.
struct GeometryBatch {
    const Texture* texture = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Turns a draw list into SDL geometry calls on any SDL renderer (window or offscreen): world
// items are projected through the camera on the CPU (triangles crossing the near plane are cut
// there), everything is put in painter's order, and runs of items sharing a texture go out as
// one call. Keeps its buffers between frames. On a GPU renderer, untextured geometry is drawn
// with one white texel, so every call goes through the textured pipeline: the driver builds
// fewer shader variants (the software GL rasteriser compiles each one on first use, which the
// first frame waits for) and switches programs less. Items that would not change a pixel are left
// out: those transparent at every corner, and everything under a solid full-screen cover.
class DrawListSubmitter {
public:
    void Submit(SDL_Renderer* renderer, const DrawList& list, const Camera& camera);

    // What the last submission sent, batch by batch.
    std::span<const GeometryBatch> Batches() const { return batches_; }
    std::span<const ScreenVertex> Vertices() const { return vertices_; }
    std::span<const std::uint32_t> Indices() const { return indices_; }

    // Sends prepared batches as they are (also what Submit does once it has projected).
    // `untextured` (a white texture or none) stands in for batches without a texture.
    static void SendBatches(SDL_Renderer* renderer, std::span<const GeometryBatch> batches,
                            std::span<const ScreenVertex> vertices, std::span<const std::uint32_t> indices,
                            SDL_Texture* untextured = nullptr);

private:
    struct Projected;
    void SortItems(const DrawList& list);
    // Where in the sorted order the last screen item is that paints the whole output in solid
    // colour (painting starts there: what comes before it would not show); none if no item does.
    std::optional<std::size_t> LastCover(const DrawList& list, glm::vec2 output) const;
    // Clears the output to the cover's colour when it is of one colour (its corners are opaque);
    // false, nothing done, otherwise.
    static bool ClearInstead(SDL_Renderer* renderer, std::span<const Vertex> cover);
    void AppendWorldItem(const DrawList& list, const DrawList::Item& item, const Camera& camera);
    void AppendScreenItem(const DrawList& list, const DrawList::Item& item, glm::vec2 output);
    void AppendClippedTriangle(const Vertex* corners[3], glm::vec2 output);
    void AppendClippedTriangle(const Projected* corners, const Camera& camera);
    void OpenBatchFor(const Texture* texture);
    void KeepTurnedRectanglesAsTriangles();
    // The white texel for `renderer` when it is a GPU renderer (made on first use), else none.
    SDL_Texture* WhiteTexelFor(SDL_Renderer* renderer);

    std::vector<std::uint32_t> order_;
    std::vector<float> depths_;
    std::vector<GeometryBatch> batches_;
    std::vector<ScreenVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> scratchIndices_;
    glm::mat4 viewProjection_{1.0f};
    SDL_Renderer* whiteTexelRenderer_ = nullptr;   // freed with its renderer
    SDL_Texture* whiteTexel_ = nullptr;
};

}  // namespace eng
