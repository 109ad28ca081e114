#pragma once
// Keeps an interface clear of the advertising banner: while a banner shows, the rect this
// component sits on (stretched over its parent) gives up the banner's height on the banner's
// side of the screen, so buttons anchored to that edge stay clear of the strip.
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <functional>
#include <limits>

namespace scenes {

class BannerRoom : public eng::Component {
public:
    // The share of the screen height the banner takes now; by default the ads façade's answer
    // while a banner shows, else 0.
    std::function<float()> bannerShare;
    // Whether the banner stands at the bottom of the screen; by default the back end's position.
    std::function<bool()> bannerAtBottom;

    void Update() override;

private:
    float applied_ = std::numeric_limits<float>::quiet_NaN();   // nothing applied yet
};

// A node named "AboveBanner" stretched over `parent`, with a BannerRoom: what is built under it
// stays clear of a banner at the bottom of the screen.
eng::Transform* AboveBanner(eng::Transform* parent);

}  // namespace scenes
