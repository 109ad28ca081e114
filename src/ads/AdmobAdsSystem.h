#pragma once
// The ads back end of every region but Russia, over the primary ad-network SDK. It starts
// the SDK, polls every frame for the one full-screen load it may start (the request slot
// holds the format in flight), serves the banner wish with a retry after failed loads, shows
// interstitial, rewarded, rewarded-interstitial and app-open advertisements with the gap
// between full-screen shows, and shows an app-open advertisement when the player comes back
// to the app. Every SDK callback is re-posted to the main thread before it touches the back
// end; all settings are read from AdsManager::Instance. What it keeps the same way as the
// secondary back end (the slot, the timers, the refusals, the banner retry) is AdsBackEnd's.
#include "ads/AdsBackEnd.h"
#include "ads/OwnedAd.h"
#include "engine/ui/HandlerList.h"
#include "platform/PrimaryAdSdk.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

namespace Vandrel {

class AdsManager;

class AdmobAdsSystem final : public AdsBackEnd,
                             public BackEndEvents<AdmobAdsSystem>,
                             public PrimaryBackEndEvents<AdmobAdsSystem> {
public:
    using AdId = ::Vandrel::AdId;
    using BannerSize = AdmobBannerSize;

    AdmobAdsSystem() : AdsBackEnd(Common()) {}

    // An app-open advertisement older than this is not shown.
    static constexpr double kAppOpenAdValidHours = 4.0;

    // (class-wide events: BackEndEvents and PrimaryBackEndEvents)

    // ---- The contract ----
    AdNetwork NetworkName() const override { return AdNetwork::ADMOB; }
    void Initialize() override;
    bool ShouldShowBanner() const override { return m_currentBanner != BannerType::NONE; }
    float GetBannerHeight() const override;
    bool IsInterstitialAdLoaded() const override;
    void ShowInterstitialAd() override;
    bool IsRewardedAdLoaded() const override;
    void ShowRewarded() override;
    AdsSystemEvents StaticEvents() const override;

    bool IsRewardedInterstitialAdLoaded() const override;
    void ShowRewardedInterstitial() override;
    bool IsAppOpenAdLoaded() const override;
    void ShowAppOpenAd() override;
    void SetAppPausedInternally() override { m_appPausedInternally = true; }

    BannerType GetCurrentBanner() const { return m_currentBanner; }
    // The SDK's smart-banner height in dp for a screen (not used by the banner height).
    static float CalculateSmartBannerHeightDP(float screenDpi, int screenHeightPx);
    const Metrics& GetMetrics(AdFormat format) const { return m_metrics[static_cast<std::size_t>(format)]; }

    // ---- Engine hooks ----
    void Awake() override;
    void Update() override;   // the request poll
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // ---- State (read by tests and the ads log) ----
    // (the slot, the banner flags and the interstitial and rewarded timers: AdsBackEnd)
    eng::HandlerList<> m_mediatedNetworksUserConsent;
    BannerSize m_bannerSize = BannerSize::STANDARD;
    bool m_isTablet = false;   // the device class, read once at start-up (banner heights ask every frame)
    BannerType m_currentBanner = BannerType::NONE;
    float m_lastTimeRewardedInterstitialAdRequested = 0;
    bool m_rewardedInterstitialShowing = false;
    platform::primary::ScreenOrientation m_appOpenAdOrientation = platform::primary::ScreenOrientation::Portrait;
    bool m_appOpenShowing = false;
    float m_lastTimeAppOpenAdRequested = 0;
    bool m_isShowingAppOpenAd = false;
    std::chrono::system_clock::time_point m_appOpenAdLoadTime{};
    bool m_appPausedInternally = false;
    AdId m_interstitialID;
    AdId m_bannerID;
    std::string m_rewardedID;
    std::string m_rewardedInterstitialID;
    std::string m_appOpenAdID;
    OwnedAd<platform::primary::BannerView> m_bannerAd;
    OwnedAd<platform::primary::InterstitialAd> m_interstitialAd;
    OwnedAd<platform::primary::RewardedAd> m_rewardedAd;
    OwnedAd<platform::primary::RewardedInterstitialAd> m_rewardedInterstitialAd;
    OwnedAd<platform::primary::AppOpenAd> m_appOpenAd;
    std::array<Metrics, 5> m_metrics{};
    bool m_appJustLaunchedPause = true;
    // Which banner view is current: every banner request makes a new one, and events of an
    // earlier view (or of the current one after it was destroyed) are not taken as its own.
    int m_bannerViewGeneration = 0;
    bool m_bannerViewDestroyed = false;
    int m_bannerSlotGeneration = 0;   // the view whose request took the slot

private:
    std::optional<AdPhase> CurrentPhase() const;
    bool InHighCpmPhase() const;

    void StartSdk();
    auto MainThreadPoster();
    template <class Ad>
    typename Ad::LoadCallback LoadResultTo(void (AdmobAdsSystem::*handle)(std::shared_ptr<Ad>,
                                                                           std::optional<platform::primary::LoadAdError>));
    void HandleInitCompleteAction();

    // Request scheduling and loading.
    void PollRequests();
    platform::primary::AdRequest RequestBuilder(bool collapsibleBanner) const;
    void RequestInterstitial();
    void RequestRewardedAd();
    void RequestRewardedInterstitialAd();
    void RequestAppOpenAd();
    void ForceRequestRewardedInterstitialAd();
    void ForceRequestAppOpenAd();

    template <class Ad>
    void AttachHandlers(Ad& ad, AdFormat format);
    template <class Ad>
    void HandleFullScreenLoaded(AdFormat format, OwnedAd<Ad>& field, bool showing, AdEvent& loadedEvent,
                                std::shared_ptr<Ad> ad, const std::optional<platform::primary::LoadAdError>& error);
    void HandleInterstitialLoaded(std::shared_ptr<platform::primary::InterstitialAd> ad,
                                  std::optional<platform::primary::LoadAdError> error);
    void HandleRewardedLoaded(std::shared_ptr<platform::primary::RewardedAd> ad,
                              std::optional<platform::primary::LoadAdError> error);
    void HandleRewardedInterstitialLoaded(std::shared_ptr<platform::primary::RewardedInterstitialAd> ad,
                                          std::optional<platform::primary::LoadAdError> error);
    void HandleAppOpenLoaded(std::shared_ptr<platform::primary::AppOpenAd> ad,
                             std::optional<platform::primary::LoadAdError> error);

    // Shows and their events.
    bool IsReady(const platform::primary::FullScreenAd* ad) const { return ad && ad->CanShowAd(); }
    void HandleOpened(AdFormat format);
    void HandleImpression(AdFormat format);
    void HandleClicked(AdFormat format);
    void HandleRewardEarned(AdFormat format);
    void HandleClosed(AdFormat format);
    void HandleFailedToShow(AdFormat format, const std::string& error);
    void HandlePaid(AdFormat format, const platform::AdValue& value);

    // Banner.
    void RequestBanner(bool collapsible);
    void ShowLoadedBanner();
    platform::primary::AdSize GetBannerSize() const;
    bool IsCurrentBannerView(int generation) const { return generation == m_bannerViewGeneration && !m_bannerViewDestroyed; }
    void FreeSlotOfBannerView(int generation);
    void HandleBannerLoaded(int generation);
    void HandleBannerFailedToLoad(int generation, const std::string& error);
    void HandleBannerEvent(int generation, const char* tag);
    void HandleBannerClicked(int generation);
    void HandleBannerPaid(int generation, const platform::AdValue& value);

    // The hooks of AdsBackEnd.
    std::span<Metrics> MetricsTable() override { return m_metrics; }
    void SetBannerWish(bool collapsible) override;
    void ClearBannerWish() override { m_currentBanner = BannerType::NONE; }
    void RequestWishedBanner() override { RequestBanner(m_currentBanner == BannerType::COLLAPSIBLE); }
    void ReleaseBannerView() override;
    bool BannerLoadAwaited() const override { return IsCurrentBannerView(m_bannerSlotGeneration); }
};

}  // namespace Vandrel
