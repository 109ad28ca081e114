#include "scenes/BannerRoom.h"

#include "ads/AdsManager.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace scenes {
namespace {

float ShownBannerShare() {
    const AdsManager* ads = AdsManager::Instance.Get();
    if (!ads || !ads->IsBannerShowing()) return 0.0f;
    const float share = ads->GetBannerHeight();
    return std::isfinite(share) ? std::clamp(share, 0.0f, 0.5f) : 0.0f;
}

}  // namespace

void BannerRoom::Update() {
    auto* rt = GetComponent<eng::RectTransform>();
    if (!rt) return;
    const float share = bannerShare ? bannerShare() : ShownBannerShare();
    // The canvas spans the screen, so a share of the screen is the same share of the canvas.
    const float lift = std::round(share * rt->ParentRect().height);
    if (lift == applied_) return;
    applied_ = lift;
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 0.5f});
    rt->sizeDelta = {0.0f, -lift};
    rt->SetAnchoredPosition({0.0f, lift * 0.5f});
}

eng::Transform* AboveBanner(eng::Transform* parent) {
    eng::GameObject* node = eng::GameObject::Create("AboveBanner", parent);
    auto* rt = node->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->sizeDelta = {0.0f, 0.0f};
    node->AddComponent<BannerRoom>();
    return &node->transform;
}

}  // namespace scenes
