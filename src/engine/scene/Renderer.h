#pragma once
#include "engine/Component.h"
#include "engine/Records.h"
#include "engine/scene/DrawContext.h"

#include <span>
#include <vector>

namespace eng {

// Base of everything drawn in the world. While it is enabled on an active object it sits in one
// registry, kept in the order renderers were enabled; the scene drawer asks each to add its
// triangles to the frame. Painter's order comes from the draw list: lower sorting order first,
// then the farther first.
class Renderer : public Component {
public:
    ~Renderer() override;

    int sortingOrder = 0;
    MaterialList materials;

    virtual void Draw(DrawContext& context) = 0;

    // Renderers enabled on active objects, in the order they were enabled.
    static std::span<Renderer* const> Enabled();

    void OnEnable() final;
    void OnDisable() final;

protected:
    // For renderers that react to being shown or hidden (a particle system plays on activation).
    virtual void OnRendererEnabled() {}
    virtual void OnRendererDisabled() {}
    DrawOrder WorldOrder() const { return DrawOrder::World(sortingOrder); }

private:
    void Leave();
    bool registered_ = false;
    std::size_t registryIndex_ = 0;   // place in the registry while registered
};

}  // namespace eng
