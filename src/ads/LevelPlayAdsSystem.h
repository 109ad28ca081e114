#pragma once
// The ads back end of the Russia region, over the secondary (mediation) ad-network SDK:
// banner, interstitial and rewarded advertisements for one application key. Like the
// primary back end it polls every frame for the one full-screen load it may start (the
// request slot), retries a failed banner, and keeps the gap between full-screen shows; it
// has no ad phase, no ad-unit ids and no app-open format. The SDK delivers its events on the
// main thread; the back end subscribes to them under its own name and leaves when it goes.
#include "ads/IAdsSystem.h"
#include "platform/SecondaryAdSdk.h"

#include <array>
#include <optional>
#include <string>

namespace Vandrel {

class AdsManager;

class LevelPlayAdsSystem final : public IAdsSystem {
public:
    using BannerSize = LevelPlayBannerSize;

    // A load that has not answered after this long (game clock) frees the slot as a no-fill.
    static constexpr float kLoadTimeoutSeconds = 60.0f;

    // ---- Class-wide events ----
    static inline SDKInitializedEvent OnSDKInitialized;
    static inline LogSentEvent OnLogSent;
    static inline ImpressionDataEvent OnImpressionDataReady;
    static inline AdEvent OnBannerLoaded, OnBannerFailedToLoad, OnBannerShown, OnBannerClicked;
    static inline AdEvent OnInterstitialLoaded, OnInterstitialClosed, OnInterstitialClicked;
    static inline AdEvent OnRewardEarned, OnRewardedLoaded, OnRewardedClicked;
    static inline AdStateChangedEvent OnAdStateChanged;
    static inline MetricsUpdatedEvent OnMetricsUpdated;

    // ---- Setting ----
    // The user's consent passed to the SDK. Unset: given unless the app is child-directed
    // (the opposite of the manager's m_levelPlayTagForChildDirectedTreatment).
    std::optional<bool> m_userConsent;

    // ---- The contract ----
    AdNetwork NetworkName() const override { return AdNetwork::LEVELPLAY; }
    void Initialize() override;
    bool IsSDKInitialized() const override { return m_isSDKInitialized; }
    bool ShouldShowBanner() const override { return m_showBanner; }
    bool IsBannerShowing() const override { return m_isBannerShowing; }
    float GetBannerHeight() const override;
    void ShowBanner(bool collapsible) override;
    void HideBanner() override { DestroyBanner(); }
    void DestroyBanner() override;
    bool WillInterstitialBeShown() const override;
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

    // ---- State (read by tests) ----
    float m_lastTimeFullScreenAdShown = 0;
    std::optional<AdFormat> m_currentRequest;
    float m_currentRequestTime = 0;   // when the slot was last taken (for the load time-out)
    int m_bannerPosition = 0;
    BannerSize m_bannerSize = BannerSize::BANNER;
    bool m_isBannerLoaded = false;
    bool m_showBanner = false;
    bool m_isBannerSystemRunning = false;
    bool m_isBannerShowing = false;
    eng::RoutineHandle m_bannerRequest;
    float m_lastTimeInterAdRequested = 0;
    bool m_interstitialShowing = false;
    float m_lastTimeRewardedAdRequested = 0;
    bool m_rewardedShowing = false;
    bool m_isSDKInitialized = false;
    std::array<Metrics, 3> m_metrics{};

private:
    static AdsManager* Manager();
    static float Now();
    bool IsUsingAdFormat(AdFormat format) const;
    void Log(const std::string& text, AdLogContext context) const;
    void RaiseState(AdFormat format, bool isLoaded);
    void AddMetric(AdFormat format, Metrics::AdMetric metric);

    void HandleInitCompleted();
    void SubscribeSdkEvents();

    void PollRequests();
    bool ExpireTimedOutLoad();
    void TakeSlot(AdFormat format);
    void EmptySlotIf(AdFormat format);
    void RequestInterstitial();
    void RequestRewardedAd();
    void ForceRequestInterstitial();
    void ForceRequestRewardedAd();
    bool FullScreenGapPassed() const;

    void RequestBanner();
    platform::secondary::BannerSize GetBannerSize() const;
    eng::Routine BannerRequestCoroutine();
    void StartBannerRetry();
};

}  // namespace Vandrel
