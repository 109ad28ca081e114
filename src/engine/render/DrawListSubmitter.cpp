#include "engine/render/DrawListSubmitter.h"

#include "engine/Log.h"

#include <SDL.h>
#include <glm/gtc/matrix_access.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace eng {

static_assert(sizeof(SDL_Color) == 4);

// A world vertex in clip space, kept until it is known to lie in front of the near plane.
struct DrawListSubmitter::Projected {
    glm::vec4 clip;
    glm::vec4 color;
    glm::vec2 uv;
};

namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

ScreenVertex MakeScreenVertex(float x, float y, const glm::vec4& color, const glm::vec2& uv) {
    return ScreenVertex{x, y, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a), uv.x, uv.y};
}

// Clip space to renderer pixels (y down), for a point in front of the near plane.
ScreenVertex ClipToScreen(const glm::vec4& clip, const glm::vec4& color, const glm::vec2& uv,
                          const glm::vec2& viewport) {
    const float invW = 1.0f / clip.w;
    return MakeScreenVertex((clip.x * invW + 1.0f) * 0.5f * viewport.x, (1.0f - clip.y * invW) * 0.5f * viewport.y,
                            color, uv);
}

// Whether an item leaves the picture as it was: blending a corner that is wholly transparent
// keeps what lies below, so an item transparent at every corner changes no pixel.
bool IsInvisible(std::span<const Vertex> vertices) {
    return std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return ToByte(v.color.a) == 0; });
}

// Whether a screen item paints the whole output in solid colour, hiding everything drawn before
// it (a fade at its darkest, a full-screen backdrop): untextured, opaque at every corner, and two
// triangles that split an upright rectangle covering the output along a diagonal.
bool PaintsWholeOutput(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, glm::vec2 output) {
    if (vertices.size() != 4 || indices.size() != 6) return false;
    glm::vec2 low(vertices[0].position), high(vertices[0].position);
    for (const Vertex& v : vertices) {
        if (ToByte(v.color.a) != 255) return false;
        low = glm::min(low, glm::vec2(v.position));
        high = glm::max(high, glm::vec2(v.position));
    }
    if (low.x > 0.0f || low.y > 0.0f || high.x < output.x || high.y < output.y) return false;
    for (const Vertex& v : vertices)
        if ((v.position.x != low.x && v.position.x != high.x) || (v.position.y != low.y && v.position.y != high.y))
            return false;
    // The triangles share exactly two corners, and those lie on a diagonal.
    std::uint32_t shared[3];
    int sharedCount = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (indices[a] == indices[b] && sharedCount < 3) shared[sharedCount++] = indices[a];
    if (sharedCount != 2 || shared[0] >= 4 || shared[1] >= 4) return false;
    const glm::vec3& p = vertices[shared[0]].position;
    const glm::vec3& q = vertices[shared[1]].position;
    return p.x != q.x && p.y != q.y;
}

// Whether SDL's software renderer would take two triangles in a row as one picture copy and get
// the picture wrong: they share two corners, their four corners make an upright rectangle, and
// the picture runs across it turned (u changing along a vertical side, or v along a horizontal
// one). A copy can mirror a picture but not turn it, so a quarter-turned picture came out mirrored.
bool IsTurnedRectanglePair(const ScreenVertex* vertices, const std::uint32_t* first, const std::uint32_t* second) {
    std::uint32_t corners[4];
    int count = 0;
    int shared = 0;
    for (int k = 0; k < 3; ++k) corners[count++] = first[k];
    for (int k = 0; k < 3; ++k) {
        const bool known = second[k] == first[0] || second[k] == first[1] || second[k] == first[2];
        if (known) {
            ++shared;
        } else if (count < 4) {
            corners[count++] = second[k];
        } else {
            return false;
        }
    }
    if (shared != 2 || count != 4) return false;
    bool turned = false;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            const ScreenVertex& a = vertices[corners[i]];
            const ScreenVertex& b = vertices[corners[j]];
            const bool sameX = a.x == b.x;
            const bool sameY = a.y == b.y;
            if (sameX && a.u != b.u) turned = true;
            if (sameY && a.v != b.v) turned = true;
        }
    }
    // Upright: exactly two distinct x and two distinct y among the corners.
    float xs[2] = {vertices[corners[0]].x, 0.0f};
    float ys[2] = {vertices[corners[0]].y, 0.0f};
    int xCount = 1, yCount = 1;
    for (int i = 1; i < 4; ++i) {
        const ScreenVertex& v = vertices[corners[i]];
        if (v.x != xs[0] && (xCount == 1 || v.x != xs[1])) {
            if (xCount == 2) return false;
            xs[xCount++] = v.x;
        }
        if (v.y != ys[0] && (yCount == 1 || v.y != ys[1])) {
            if (yCount == 2) return false;
            ys[yCount++] = v.y;
        }
    }
    return xCount == 2 && yCount == 2 && turned;
}

}  // namespace

// Puts a zero-area triangle between the two triangles of every turned upright rectangle of a
// textured batch, so SDL's software renderer keeps drawing them as triangles.
void DrawListSubmitter::KeepTurnedRectanglesAsTriangles() {
    bool any = false;
    for (const GeometryBatch& batch : batches_) {
        if (!batch.texture) continue;
        const ScreenVertex* vertices = vertices_.data() + batch.firstVertex;
        const std::uint32_t* indices = indices_.data() + batch.firstIndex;
        for (std::uint32_t t = 0; t + 5 < batch.indexCount && !any; t += 3)
            any = IsTurnedRectanglePair(vertices, indices + t, indices + t + 3);
        if (any) break;
    }
    if (!any) return;
    scratchIndices_.clear();
    for (GeometryBatch& batch : batches_) {
        const auto firstIndex = static_cast<std::uint32_t>(scratchIndices_.size());
        const ScreenVertex* vertices = vertices_.data() + batch.firstVertex;
        const std::uint32_t* indices = indices_.data() + batch.firstIndex;
        for (std::uint32_t t = 0; t + 2 < batch.indexCount; t += 3) {
            scratchIndices_.insert(scratchIndices_.end(), indices + t, indices + t + 3);
            if (batch.texture && t + 5 < batch.indexCount && IsTurnedRectanglePair(vertices, indices + t, indices + t + 3)) {
                // A corner of the first triangle that the second lacks.
                std::uint32_t own = indices[t];
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t c = indices[t + static_cast<std::uint32_t>(k)];
                    if (c != indices[t + 3] && c != indices[t + 4] && c != indices[t + 5]) own = c;
                }
                scratchIndices_.insert(scratchIndices_.end(), {own, own, own});
            }
        }
        batch.firstIndex = firstIndex;
        batch.indexCount = static_cast<std::uint32_t>(scratchIndices_.size()) - firstIndex;
    }
    indices_.swap(scratchIndices_);
}

void DrawListSubmitter::Submit(SDL_Renderer* renderer, const DrawList& list, const Camera& camera) {
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    if (!renderer) return;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    viewProjection_ = camera.ViewProjection();

    SortItems(list);
    const auto items = list.Items();
    const glm::vec2 output(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    std::size_t first = 0;
    if (const auto cover = LastCover(list, output)) {
        first = *cover;
        const DrawList::Item& item = items[order_[first]];
        if (ClearInstead(renderer, list.Vertices().subspan(item.firstVertex, item.vertexCount))) ++first;
    }
    for (std::uint32_t index : std::span(order_).subspan(first)) {
        const DrawList::Item& item = items[index];
        if (item.indexCount == 0 || IsInvisible(list.Vertices().subspan(item.firstVertex, item.vertexCount))) continue;
        if (item.order.space == DrawSpace::World) {
            AppendWorldItem(list, item, camera);
        } else {
            AppendScreenItem(list, item, output);
        }
    }
    KeepTurnedRectanglesAsTriangles();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SendBatches(renderer, batches_, vertices_, indices_, WhiteTexelFor(renderer));
}

SDL_Texture* DrawListSubmitter::WhiteTexelFor(SDL_Renderer* renderer) {
    if (renderer == whiteTexelRenderer_) return whiteTexel_;
    whiteTexelRenderer_ = renderer;
    whiteTexel_ = nullptr;
    SDL_RendererInfo info{};
    // The software renderer fills untextured triangles directly (and pixel tests rely on it).
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) return nullptr;
    whiteTexel_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!whiteTexel_) return nullptr;
    const std::uint32_t white = 0xFFFFFFFFu;
    SDL_UpdateTexture(whiteTexel_, nullptr, &white, sizeof white);
    SDL_SetTextureBlendMode(whiteTexel_, SDL_BLENDMODE_BLEND);
    return whiteTexel_;
}

// A cover of one colour is a clear: the rasteriser then has no triangles to fill for it.
bool DrawListSubmitter::ClearInstead(SDL_Renderer* renderer, std::span<const Vertex> cover) {
    const ScreenVertex colour = MakeScreenVertex(0.0f, 0.0f, cover.front().color, {});
    for (const Vertex& v : cover) {
        const ScreenVertex c = MakeScreenVertex(0.0f, 0.0f, v.color, {});
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b) return false;
    }
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    return SDL_RenderClear(renderer) == 0;
}

std::optional<std::size_t> DrawListSubmitter::LastCover(const DrawList& list, glm::vec2 output) const {
    const auto items = list.Items();
    for (std::size_t k = order_.size(); k-- > 0;) {
        const DrawList::Item& item = items[order_[k]];
        if (item.order.space != DrawSpace::Screen || item.texture) continue;
        if (PaintsWholeOutput(list.Vertices().subspan(item.firstVertex, item.vertexCount),
                              list.Indices().subspan(item.firstIndex, item.indexCount), output))
            return k;
    }
    return std::nullopt;
}

void DrawListSubmitter::SortItems(const DrawList& list) {
    const auto items = list.Items();
    const auto vertices = list.Vertices();
    const glm::vec4 depthRow = glm::row(viewProjection_, 3);  // clip w = camera-space depth
    depths_.assign(items.size(), 0.0f);
    order_.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawList::Item& item = items[i];
        if (item.order.space != DrawSpace::World) continue;
        order_.push_back(i);
        if (item.order.hasDepth || item.vertexCount == 0) {
            depths_[i] = item.order.depth;
            continue;
        }
        glm::vec3 sum(0.0f);
        for (std::uint32_t v = 0; v < item.vertexCount; ++v) sum += vertices[item.firstVertex + v].position;
        depths_[i] = glm::dot(depthRow, glm::vec4(sum / static_cast<float>(item.vertexCount), 1.0f));
    }
    const auto worldEnd = static_cast<std::ptrdiff_t>(order_.size());
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        if (items[i].order.space == DrawSpace::Screen) order_.push_back(i);
    }
    std::stable_sort(order_.begin(), order_.begin() + worldEnd, [&](std::uint32_t a, std::uint32_t b) {
        if (items[a].order.sortingOrder != items[b].order.sortingOrder) {
            return items[a].order.sortingOrder < items[b].order.sortingOrder;
        }
        return depths_[a] > depths_[b];
    });
    std::stable_sort(order_.begin() + worldEnd, order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return items[a].order.sortingOrder < items[b].order.sortingOrder;
    });
}

void DrawListSubmitter::OpenBatchFor(const Texture* texture) {
    if (!batches_.empty() && batches_.back().texture == texture) return;
    GeometryBatch batch;
    batch.texture = texture;
    batch.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    batch.firstIndex = static_cast<std::uint32_t>(indices_.size());
    batches_.push_back(batch);
}

void DrawListSubmitter::AppendWorldItem(const DrawList& list, const DrawList::Item& item, const Camera& camera) {
    const auto vertices = list.Vertices().subspan(item.firstVertex, item.vertexCount);
    const auto indices = list.Indices().subspan(item.firstIndex, item.indexCount);
    OpenBatchFor(item.texture);
    GeometryBatch& batch = batches_.back();
    const auto base = static_cast<std::uint32_t>(vertices_.size()) - batch.firstVertex;

    bool allInFront = true;
    for (const Vertex& v : vertices) {
        const glm::vec4 clip = viewProjection_ * glm::vec4(v.position, 1.0f);
        allInFront = allInFront && clip.w > camera.nearPlane;
        vertices_.push_back(ClipToScreen(clip, v.color, v.uv, camera.viewportSize));
    }
    if (allInFront) {
        for (std::uint32_t index : indices) indices_.push_back(base + index);
    } else {
        // Some corners are behind the near plane: drop the shared vertices and cut triangle by triangle.
        vertices_.resize(batch.firstVertex + base);
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            Projected corners[3];
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = vertices[indices[t + static_cast<std::size_t>(k)]];
                corners[k] = Projected{viewProjection_ * glm::vec4(v.position, 1.0f), v.color, v.uv};
            }
            AppendClippedTriangle(corners, camera);
        }
    }
    batch.vertexCount = static_cast<std::uint32_t>(vertices_.size()) - batch.firstVertex;
    batch.indexCount = static_cast<std::uint32_t>(indices_.size()) - batch.firstIndex;
}

// Sutherland-Hodgman against the near plane (clip w = near) and a fan of what is left.
void DrawListSubmitter::AppendClippedTriangle(const Projected* corners, const Camera& camera) {
    Projected kept[4];
    int keptCount = 0;
    for (int k = 0; k < 3; ++k) {
        const Projected& a = corners[k];
        const Projected& b = corners[(k + 1) % 3];
        const float da = a.clip.w - camera.nearPlane;
        const float db = b.clip.w - camera.nearPlane;
        if (da >= 0.0f) kept[keptCount++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) {
            const float s = da / (da - db);
            kept[keptCount++] = Projected{a.clip + (b.clip - a.clip) * s, a.color + (b.color - a.color) * s,
                                          a.uv + (b.uv - a.uv) * s};
        }
    }
    if (keptCount < 3) return;
    const auto base = static_cast<std::uint32_t>(vertices_.size()) - batches_.back().firstVertex;
    for (int k = 0; k < keptCount; ++k) {
        vertices_.push_back(ClipToScreen(kept[k].clip, kept[k].color, kept[k].uv, camera.viewportSize));
    }
    for (int k = 1; k + 1 < keptCount; ++k) {
        indices_.insert(indices_.end(), {base, base + static_cast<std::uint32_t>(k), base + static_cast<std::uint32_t>(k + 1)});
    }
}

// Screen items that reach beyond the output are cut to it first: SDL's software renderer
// copies an upright picture that it has to clip itself with rounding errors that leave a
// column of the scene showing (a closed curtain half, 1500 px wide on a 1280 px screen).
void DrawListSubmitter::AppendScreenItem(const DrawList& list, const DrawList::Item& item, glm::vec2 output) {
    OpenBatchFor(item.texture);
    GeometryBatch& batch = batches_.back();
    const auto vertices = list.Vertices().subspan(item.firstVertex, item.vertexCount);
    const auto indices = list.Indices().subspan(item.firstIndex, item.indexCount);
    const bool inside = std::all_of(vertices.begin(), vertices.end(), [output](const Vertex& v) {
        return v.position.x >= 0.0f && v.position.y >= 0.0f && v.position.x <= output.x && v.position.y <= output.y;
    });
    if (inside) {
        const auto base = static_cast<std::uint32_t>(vertices_.size()) - batch.firstVertex;
        for (const Vertex& v : vertices) vertices_.push_back(MakeScreenVertex(v.position.x, output.y - v.position.y, v.color, v.uv));
        for (std::uint32_t index : indices) indices_.push_back(base + index);
    } else {
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vertex* corners[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
            AppendClippedTriangle(corners, output);
        }
    }
    GeometryBatch& last = batches_.back();
    last.vertexCount = static_cast<std::uint32_t>(vertices_.size()) - last.firstVertex;
    last.indexCount = static_cast<std::uint32_t>(indices_.size()) - last.firstIndex;
}

// Cuts one screen triangle (y up) to the output rectangle and appends what is left as a fan.
void DrawListSubmitter::AppendClippedTriangle(const Vertex* corners[3], glm::vec2 output) {
    struct Point {
        glm::vec2 p;
        glm::vec4 color;
        glm::vec2 uv;
    };
    // Up to 3 + 4 corners after four cuts.
    Point polygon[8];
    Point next[8];
    int count = 3;
    for (int k = 0; k < 3; ++k) polygon[k] = {glm::vec2(corners[k]->position), corners[k]->color, corners[k]->uv};
    // Each edge keeps the side where axis value * sign <= limit.
    const struct {
        int axis;
        float sign;
        float limit;
    } edges[] = {{0, -1.0f, 0.0f}, {0, 1.0f, output.x}, {1, -1.0f, 0.0f}, {1, 1.0f, output.y}};
    for (const auto& edge : edges) {
        int kept = 0;
        for (int k = 0; k < count; ++k) {
            const Point& a = polygon[k];
            const Point& b = polygon[(k + 1) % count];
            const float da = edge.limit - edge.sign * a.p[edge.axis];
            const float db = edge.limit - edge.sign * b.p[edge.axis];
            if (da >= 0.0f) next[kept++] = a;
            if ((da >= 0.0f) != (db >= 0.0f)) {
                const float s = da / (da - db);
                next[kept++] = {a.p + (b.p - a.p) * s, a.color + (b.color - a.color) * s, a.uv + (b.uv - a.uv) * s};
            }
        }
        count = kept;
        std::copy(next, next + count, polygon);
        if (count < 3) return;
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size()) - batches_.back().firstVertex;
    for (int k = 0; k < count; ++k)
        vertices_.push_back(MakeScreenVertex(polygon[k].p.x, output.y - polygon[k].p.y, polygon[k].color, polygon[k].uv));
    for (int k = 1; k + 1 < count; ++k)
        indices_.insert(indices_.end(), {base, base + static_cast<std::uint32_t>(k), base + static_cast<std::uint32_t>(k + 1)});
}

void DrawListSubmitter::SendBatches(SDL_Renderer* renderer, std::span<const GeometryBatch> batches,
                                    std::span<const ScreenVertex> vertices, std::span<const std::uint32_t> indices,
                                    SDL_Texture* untextured) {
    for (const GeometryBatch& batch : batches) {
        if (batch.indexCount == 0) continue;
        const ScreenVertex* first = vertices.data() + batch.firstVertex;
        constexpr int stride = sizeof(ScreenVertex);
        const int result = SDL_RenderGeometryRaw(
            renderer, batch.texture ? batch.texture->Handle() : untextured, &first->x, stride,
            reinterpret_cast<const SDL_Color*>(&first->r), stride, &first->u, stride,
            static_cast<int>(batch.vertexCount), indices.data() + batch.firstIndex,
            static_cast<int>(batch.indexCount), sizeof(std::uint32_t));
        if (result != 0) {
            static bool reported = false;
            if (!reported) LogError(std::string("Drawing failed: ") + SDL_GetError());
            reported = true;
        }
    }
}

}  // namespace eng
