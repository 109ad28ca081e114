#pragma once
// What the two ads back ends (AdmobAdsSystem, LevelPlayAdsSystem) have in common, written
// once: the class-wide events every back end raises, the request slot with its load
// time-out, the request and show timers of the interstitial and rewarded formats with their
// refusal lines, the full-screen gap, and the banner wish's retry routine. What the SDKs do
// differently stays in each back end, reached through the hooks at the end of AdsBackEnd.
#include "ads/IAdsSystem.h"

#include <optional>
#include <span>
#include <string>

namespace Vandrel {

class AdsManager;

// The fourteen class-wide events that every back end has. Each class that derives from it
// (naming itself as Owner) gets events of its own; Common() lists them for StaticEvents.
template <class Owner>
struct BackEndEvents {
    static inline SDKInitializedEvent OnSDKInitialized;
    static inline LogSentEvent OnLogSent;
    static inline AdEvent OnBannerLoaded, OnBannerFailedToLoad, OnBannerShown, OnBannerClicked;
    static inline AdEvent OnInterstitialLoaded, OnInterstitialClosed, OnInterstitialClicked;
    static inline AdEvent OnRewardEarned, OnRewardedLoaded, OnRewardedClicked;
    static inline AdStateChangedEvent OnAdStateChanged;
    static inline MetricsUpdatedEvent OnMetricsUpdated;

    static AdsSystemEvents Common() {
        AdsSystemEvents e;
        e.OnSDKInitialized = &OnSDKInitialized;
        e.OnLogSent = &OnLogSent;
        e.OnBannerLoaded = &OnBannerLoaded;
        e.OnBannerFailedToLoad = &OnBannerFailedToLoad;
        e.OnBannerShown = &OnBannerShown;
        e.OnBannerClicked = &OnBannerClicked;
        e.OnInterstitialLoaded = &OnInterstitialLoaded;
        e.OnInterstitialClosed = &OnInterstitialClosed;
        e.OnInterstitialClicked = &OnInterstitialClicked;
        e.OnRewardEarned = &OnRewardEarned;
        e.OnRewardedLoaded = &OnRewardedLoaded;
        e.OnRewardedClicked = &OnRewardedClicked;
        e.OnAdStateChanged = &OnAdStateChanged;
        e.OnMetricsUpdated = &OnMetricsUpdated;
        return e;
    }
};

// The class-wide events that only the primary back end has (and a test back end standing for
// either one); AddTo fills them in after BackEndEvents::Common.
template <class Owner>
struct PrimaryBackEndEvents {
    static inline PaidEvent OnPaidEvent;
    static inline AdEvent OnRewardedInterstitialLoaded, OnRewardedInterstitialClicked;
    static inline AdEvent OnAppOpenAdLoaded, OnAppOpenAdClosed, OnAppOpenAdClicked;

    static void AddTo(AdsSystemEvents& e) {
        e.OnRewardedInterstitialLoaded = &OnRewardedInterstitialLoaded;
        e.OnRewardedInterstitialClicked = &OnRewardedInterstitialClicked;
        e.OnAppOpenAdLoaded = &OnAppOpenAdLoaded;
        e.OnAppOpenAdClosed = &OnAppOpenAdClosed;
        e.OnAppOpenAdClicked = &OnAppOpenAdClicked;
        e.OnPaidEvent = &OnPaidEvent;
    }
};

// The state and the bookkeeping both back ends keep the same way. A back end derives from it
// and from BackEndEvents of itself, and hands its events to the constructor.
class AdsBackEnd : public IAdsSystem {
public:
    // A load that has not answered after this long (game clock) frees the slot as a no-fill.
    static constexpr float kLoadTimeoutSeconds = 60.0f;

    // ---- The contract, where both back ends keep it alike ----
    bool IsSDKInitialized() const override { return m_isSDKInitialized; }
    bool IsBannerShowing() const override { return m_isBannerShowing; }
    void ShowBanner(bool collapsible) override;
    void HideBanner() override { DestroyBanner(); }
    void DestroyBanner() override;
    bool WillInterstitialBeShown() const override;

    // ---- State (read by tests and the ads log) ----
    float m_lastTimeFullScreenAdShown = 0;
    std::optional<AdFormat> m_currentRequest;
    float m_currentRequestTime = 0;   // when the slot was last taken (for the load time-out)
    int m_bannerPosition = 0;
    bool m_isBannerLoaded = false;
    bool m_isBannerSystemRunning = false;
    bool m_isBannerShowing = false;
    eng::RoutineHandle m_bannerRequest;
    float m_lastTimeInterAdRequested = 0;
    bool m_interstitialShowing = false;
    float m_lastTimeRewardedAdRequested = 0;
    bool m_rewardedShowing = false;
    bool m_isSDKInitialized = false;

protected:
    explicit AdsBackEnd(const AdsSystemEvents& events) : m_events(events) {}

    static AdsManager* Manager();
    static float Now();
    bool IsUsingAdFormat(AdFormat format) const;
    void Log(const std::string& text, AdLogContext context) const;
    bool Refuse(const std::string& text, AdLogContext context) const;   // logs why not; false
    void RaiseState(AdFormat format, bool isLoaded);
    void AddMetric(AdFormat format, Metrics::AdMetric metric);

    // Start-up: the request and show timers start one interval in the past, so neither the
    // first request nor the first show waits; then every format is announced as not ready.
    void ResetRequestTimes(const AdsManager& manager);
    void AnnounceNoFormatReady();

    // The request slot. The poll starts nothing while the SDK has not started or a load is
    // in flight; a format is due when switched on, its interval has passed and the slot is free.
    bool PollMayRequest();
    bool RequestDue(AdFormat format, float interval, float lastRequested) const;
    bool ExpireTimedOutLoad();
    void TakeSlot(AdFormat format);   // a load starts: the slot holds its format, the request is counted
    void EmptySlotIf(AdFormat format);

    // The refusals of an interstitial or rewarded request; when none holds, the request is
    // announced and its time stamped, and true is returned.
    bool BeginInterstitialRequest();
    bool BeginRewardedRequest();
    void ForceRequestInterstitial();
    void ForceRequestRewardedAd();

    // The refusals of an interstitial or rewarded show; true when none holds.
    bool FullScreenGapPassed() const;
    bool InterstitialShowAllowed();
    bool RewardedShowAllowed();

    // A banner height in dp as a share of the screen height.
    static float ShareOfScreenHeight(float dp);
    // The banner's retry after a failed (or never answered) load.
    eng::Routine BannerRequestCoroutine();
    void StartBannerRetry();

    // ---- What each back end does its own way ----
    virtual std::span<Metrics> MetricsTable() = 0;
    virtual void SetBannerWish(bool collapsible) = 0;
    virtual void ClearBannerWish() = 0;
    virtual void RequestWishedBanner() = 0;   // requests a banner for the wish (ShouldShowBanner)
    virtual void ReleaseBannerView() = 0;     // gives the banner view back to the SDK
    virtual bool BannerLoadAwaited() const = 0;   // the banner load in the slot is still the current one

private:
    AdsSystemEvents m_events;
};

}  // namespace Vandrel
