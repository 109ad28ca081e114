#pragma once
// The contract between the ads manager and an ad-network back end, with the types the
// whole ads framework shares: the enumerations, the per-format request counters and the
// shapes of the back ends' static events. A back end is a component that the manager adds
// to its own object; it raises class-wide (static) events of its own, which the manager
// re-publishes under its own names, so listeners never depend on which back end runs.
#include "engine/Component.h"
#include "engine/Event.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Records handed out unchanged by the ad-network SDK interfaces in platform/: the primary
// SDK's paid-event value and the secondary SDK's impression data. The events below only
// pass them on by reference, so a declaration is all the framework needs.
namespace platform {
struct AdValue;
struct ImpressionData;
}  // namespace platform

namespace Vandrel {

enum class AdNetwork : int { ADMOB = 0, LEVELPLAY = 1 };
enum class Region : int { REST_OF_WORLD = 0, RUSSIA = 1 };
enum class AdPhase : int { NO_ADS = 0, HIGH_CPM = 1, NORMAL_CPM = 2 };
enum class BannerType : int { NONE = 0, NORMAL = 1, COLLAPSIBLE = 2 };
enum class AdFormat : int { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2, REWARDED_INTERSTITIAL = 3, APP_OPEN_AD = 4 };
enum class AdLogContext : int {
    GENERAL = 0,
    BANNER = 1,
    INTERSTITIAL = 2,
    REWARDED = 3,
    REWARDED_INTERSTITIAL = 4,
    APP_OPEN_AD = 5
};

// Member names, as log lines print them ("REST_OF_WORLD", "HIGH_CPM", ...).
std::string_view ToString(AdNetwork value);
std::string_view ToString(Region value);
std::string_view ToString(AdPhase value);
std::string_view ToString(BannerType value);
std::string_view ToString(AdFormat value);
std::string_view ToString(AdLogContext value);

// A pair of ad-unit ids: the one requested in the high-CPM phase and the one for every
// other phase. The primary back end names it AdmobAdsSystem::AdId.
struct AdId {
    std::string m_highCPM;
    std::string m_normalCPM;
};

// Banner sizes of the two back ends (AdmobAdsSystem::BannerSize, LevelPlayAdsSystem::BannerSize).
enum class AdmobBannerSize : int { STANDARD = 0, ADAPTIVE = 1 };
enum class LevelPlayBannerSize : int { BANNER = 0, LARGE = 1, RECTANGLE = 2, SMART = 3 };

// Banner positions as the two SDKs number them, and the primary SDK's child-directed tag.
namespace AdmobAdPosition {
inline constexpr int Top = 0;
inline constexpr int Bottom = 1;
}  // namespace AdmobAdPosition
namespace LevelPlayBannerPosition {
inline constexpr int Top = 1;
inline constexpr int Bottom = 2;
}  // namespace LevelPlayBannerPosition
namespace AdmobChildDirectedTag {
inline constexpr int Unspecified = -1;
inline constexpr int No = 0;
inline constexpr int Yes = 1;
}  // namespace AdmobChildDirectedTag

// Request, fill and no-fill counters of one ad format. The request count never drops
// below the number of answered requests.
class Metrics {
public:
    enum class AdMetric : int { REQUEST = 0, FILL = 1, NOFILL = 2 };

    void AddMetric(AdMetric metric);
    void BalanceRequests();
    int GetValue(AdMetric metric) const { return m_values[static_cast<std::size_t>(metric)]; }

    std::array<std::int32_t, 3> m_values{0, 0, 0};
};

// Shapes of the back ends' static events.
using SDKInitializedEvent = eng::Event<>;
using LogSentEvent = eng::Event<const std::string&, AdLogContext>;   // log text, context
using AdEvent = eng::Event<>;                                         // loaded, shown, clicked, closed...
using AdStateChangedEvent = eng::Event<AdFormat, bool>;               // format, isLoaded
using MetricsUpdatedEvent = eng::Event<AdFormat, int, int, int>;      // format, requests, fills, noFills
using PaidEvent = eng::Event<const platform::AdValue&>;               // primary back end only
using ImpressionDataEvent = eng::Event<const platform::ImpressionData&>;   // secondary back end only

// The static events of one back-end class. The fourteen common ones are set by every back
// end; the primary-only and secondary-only ones are left empty by the other back end.
struct AdsSystemEvents {
    SDKInitializedEvent* OnSDKInitialized = nullptr;
    LogSentEvent* OnLogSent = nullptr;
    AdEvent* OnBannerLoaded = nullptr;
    AdEvent* OnBannerFailedToLoad = nullptr;
    AdEvent* OnBannerShown = nullptr;
    AdEvent* OnBannerClicked = nullptr;
    AdEvent* OnInterstitialLoaded = nullptr;
    AdEvent* OnInterstitialClosed = nullptr;
    AdEvent* OnInterstitialClicked = nullptr;
    AdEvent* OnRewardEarned = nullptr;
    AdEvent* OnRewardedLoaded = nullptr;
    AdEvent* OnRewardedClicked = nullptr;
    AdStateChangedEvent* OnAdStateChanged = nullptr;
    MetricsUpdatedEvent* OnMetricsUpdated = nullptr;
    // Primary back end only.
    AdEvent* OnRewardedInterstitialLoaded = nullptr;
    AdEvent* OnRewardedInterstitialClicked = nullptr;
    AdEvent* OnAppOpenAdLoaded = nullptr;
    AdEvent* OnAppOpenAdClosed = nullptr;
    AdEvent* OnAppOpenAdClicked = nullptr;
    PaidEvent* OnPaidEvent = nullptr;
    // Secondary back end only.
    ImpressionDataEvent* OnImpressionDataReady = nullptr;
};

// An ads back end. The first fourteen operations are the contract every back end keeps;
// the primary-only ones do nothing by default, and the manager calls them only when
// NetworkName() is ADMOB.
class IAdsSystem : public eng::Component {
public:
    virtual AdNetwork NetworkName() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsSDKInitialized() const = 0;
    virtual bool ShouldShowBanner() const = 0;
    virtual bool IsBannerShowing() const = 0;
    virtual float GetBannerHeight() const = 0;   // fraction of the screen height
    virtual void ShowBanner(bool collapsible) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual bool WillInterstitialBeShown() const = 0;
    virtual bool IsInterstitialAdLoaded() const = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual bool IsRewardedAdLoaded() const = 0;
    virtual void ShowRewarded() = 0;

    // The class-wide events of this back end's class (the manager relays them).
    virtual AdsSystemEvents StaticEvents() const = 0;

    // Primary back end only.
    virtual bool IsRewardedInterstitialAdLoaded() const { return false; }
    virtual void ShowRewardedInterstitial() {}
    virtual bool IsAppOpenAdLoaded() const { return false; }
    virtual void ShowAppOpenAd() {}
    virtual void SetAppPausedInternally() {}
};

}  // namespace Vandrel
