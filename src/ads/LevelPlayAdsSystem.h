#pragma once
// The ads back end of the Russia region, over the secondary (mediation) ad-network SDK:
// banner, interstitial and rewarded advertisements for one application key. Like the
// primary back end it polls every frame for the one full-screen load it may start (the
// request slot), retries a failed banner, and keeps the gap between full-screen shows; it
// has no ad phase, no ad-unit ids and no app-open format. The SDK delivers its events on the
// main thread; the back end subscribes to them under its own name and leaves when it goes.
// What it keeps the same way as the primary back end is AdsBackEnd's.
#include "ads/AdsBackEnd.h"
#include "platform/SecondaryAdSdk.h"

#include <array>
#include <optional>
#include <string>

namespace Vandrel {

class AdsManager;

class LevelPlayAdsSystem final : public AdsBackEnd, public BackEndEvents<LevelPlayAdsSystem> {
public:
    using BannerSize = LevelPlayBannerSize;

    LevelPlayAdsSystem() : AdsBackEnd(Common()) {}

    // ---- Class-wide event of this back end only (the common ones: BackEndEvents) ----
    static inline ImpressionDataEvent OnImpressionDataReady;

    // ---- Setting ----
    // The user's consent passed to the SDK. Unset: given unless the app is child-directed
    // (the opposite of the manager's m_levelPlayTagForChildDirectedTreatment).
    std::optional<bool> m_userConsent;

    // ---- The contract ----
    AdNetwork NetworkName() const override { return AdNetwork::LEVELPLAY; }
    void Initialize() override;
    bool ShouldShowBanner() const override { return m_showBanner; }
    float GetBannerHeight() const override;
    bool IsInterstitialAdLoaded() const override;
    void ShowInterstitialAd() override;
    bool IsRewardedAdLoaded() const override;
    void ShowRewarded() override;
    AdsSystemEvents StaticEvents() const override;

    const Metrics& GetMetrics(AdFormat format) const { return m_metrics[static_cast<std::size_t>(format)]; }
    // 90 dp on a screen taller than 720 dp at the rounded density, else 50.
    static float CalculateSmartBannerHeightDP(float screenDpi, int screenHeightPx);

    // ---- Engine hooks ----
    void Update() override;   // the request poll
    void OnDestroy() override;

    // ---- State (read by tests; the slot, the banner flags and the timers: AdsBackEnd) ----
    BannerSize m_bannerSize = BannerSize::BANNER;
    bool m_showBanner = false;
    std::array<Metrics, 3> m_metrics{};

private:
    void HandleInitCompleted();
    void SubscribeSdkEvents();
    void HandleLoadResult(AdFormat format, AdEvent* loadedEvent);   // no event: a no-fill

    void PollRequests();
    void RequestInterstitial();
    void RequestRewardedAd();

    void RequestBanner();
    platform::secondary::BannerSize GetBannerSize() const;

    // The hooks of AdsBackEnd.
    std::span<Metrics> MetricsTable() override { return m_metrics; }
    void SetBannerWish(bool /*collapsible*/) override { m_showBanner = true; }
    void ClearBannerWish() override { m_showBanner = false; }
    void RequestWishedBanner() override { RequestBanner(); }
    void ReleaseBannerView() override { platform::secondary::Sdk::DestroyBanner(); }
    bool BannerLoadAwaited() const override { return m_isBannerSystemRunning; }
};

}  // namespace Vandrel
