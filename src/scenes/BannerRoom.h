#pragma once
// Keeps an interface clear of the advertising banner: while a banner shows along the bottom of
// the screen, the rect this component sits on (stretched over its parent) gives up the
// banner's height at its bottom edge, so buttons anchored to the bottom stay above the strip.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <functional>

namespace scenes {

class BannerRoom : public eng::Component {
public:
    // The share of the screen height the banner takes now; by default the ads façade's answer
    // while a banner shows, else 0.
    std::function<float()> bannerShare;

    void Update() override;

private:
    float applied_ = -1.0f;
};

// A node named "AboveBanner" stretched over `parent`, with a BannerRoom: what is built under it
// stays clear of a banner at the bottom of the screen.
eng::Transform* AboveBanner(eng::Transform* parent);

}  // namespace scenes
