#include "engine/scene/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
// Renderers in the order they were enabled. One that leaves leaves a hole (many figures hide
// in one frame); the holes are closed, in order, when the list is next read.
struct RendererRegistry {
    std::vector<Renderer*> entries;
    std::size_t holes = 0;
};
RendererRegistry& Registry() {
    static RendererRegistry registry;
    return registry;
}
}  // namespace

Renderer::~Renderer() { Leave(); }

std::span<Renderer* const> Renderer::Enabled() {
    RendererRegistry& r = Registry();
    if (r.holes > 0) {
        std::size_t kept = 0;
        for (Renderer* renderer : r.entries) {
            if (!renderer) continue;
            renderer->registryIndex_ = kept;
            r.entries[kept++] = renderer;
        }
        r.entries.resize(kept);
        r.holes = 0;
    }
    return r.entries;
}

void Renderer::OnEnable() {
    if (!registered_) {
        RendererRegistry& r = Registry();
        registryIndex_ = r.entries.size();
        r.entries.push_back(this);
        registered_ = true;
    }
    OnRendererEnabled();
}

void Renderer::OnDisable() {
    Leave();
    OnRendererDisabled();
}

void Renderer::Leave() {
    if (!registered_) return;
    RendererRegistry& r = Registry();
    r.entries[registryIndex_] = nullptr;
    ++r.holes;
    registered_ = false;
}

}  // namespace eng
