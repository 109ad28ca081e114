#include "engine/scene/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> registry;
    return registry;
}
}  // namespace

Renderer::~Renderer() { Leave(); }

std::span<Renderer* const> Renderer::Enabled() { return Registry(); }

void Renderer::OnEnable() {
    if (!registered_) {
        Registry().push_back(this);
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
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    registered_ = false;
}

}  // namespace eng
