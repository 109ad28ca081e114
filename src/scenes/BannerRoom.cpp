#include "scenes/BannerRoom.h"

#include "ads/AdsManager.h"
#include "ads/IAdsSystem.h"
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

bool BannerAtBottom() {
    const AdsManager* ads = AdsManager::Instance.Get();
    const Vandrel::IAdsSystem* backend = ads ? ads->m_adsSystem.Get() : nullptr;
    if (!backend) return true;
    return backend->NetworkName() == Vandrel::AdNetwork::LEVELPLAY
               ? ads->LevelPlayBannerPosition() == Vandrel::LevelPlayBannerPosition::Bottom
               : ads->AdmobBannerPosition() == Vandrel::AdmobAdPosition::Bottom;
}

}  // namespace

void BannerRoom::Update() {
    const float share = bannerShare ? bannerShare() : ShownBannerShare();
    // No banner and none made room for: nothing to measure.
    if (share == 0.0f && applied_ == 0.0f) return;
    auto* rt = GetComponent<eng::RectTransform>();
    if (!rt) return;
    // The canvas spans the screen, so a share of the screen is the same share of the canvas.
    const bool bottom = bannerAtBottom ? bannerAtBottom() : BannerAtBottom();
    // Signed: a banner at the top pushes the rect's top edge down instead.
    const float lift = std::round(share * rt->ParentRect().height) * (bottom ? 1.0f : -1.0f);
    if (lift == applied_) return;
    applied_ = lift;
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({0.0f, -std::abs(lift)});
    rt->SetAnchoredPosition({0.0f, lift * 0.5f});
}

eng::Transform* AboveBanner(eng::Transform* parent) {
    eng::GameObject* node = eng::GameObject::Create("AboveBanner", parent);
    auto* rt = node->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    node->AddComponent<BannerRoom>();
    return &node->transform;
}

}  // namespace scenes
