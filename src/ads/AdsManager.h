#pragma once
// The ads framework's single instance, placed on the persistent services object. For each
// run it decides the region (and so the back end), the device's memory tier, the ad timing
// from remote configuration and the ad phase from the player's accumulated play time, then
// starts the back end. Its operations are the façade the game calls: they keep the banner
// wish, refuse what the current phase forbids and hand the rest to the back end. It also
// holds every setting the back ends read, and re-publishes their events as its own.
#include "ads/IAdsSystem.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/HandlerList.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class AdDevice;
}

namespace Vandrel {

// Screen orientations passed with app-open requests.
enum class ScreenOrientation : int { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

class AdsManager : public eng::Component {
public:
    static inline eng::Ref<AdsManager> Instance;

    // The ad timing read from remote configuration (seconds, gigabytes).
    struct RemoteConfigStructure {
        std::int32_t TimeNoAds = 100;
        std::int32_t TimeHighCPM = 100;
        std::int32_t RAM_Limit_GB = 3;
        std::int32_t LowEndTimeNoAds = 750;
        std::int32_t LowEndTimeHighCPM = 750;

        void RemoveNegatives();
        std::int32_t GetTimeNoAds(bool isLowMemoryDevice) const;
        std::int32_t GetTimeHighCPM(bool isLowMemoryDevice) const;
    };

    // How the "AdSettings" text reads: absent or empty (defaults), an object, or rejected.
    struct AdSettingsReading {
        enum class Kind { Empty, Object, Rejected } kind = Kind::Empty;
        RemoteConfigStructure value;
        std::string problem;   // why it was rejected
    };
    static AdSettingsReading ReadAdSettings(const std::string& text);

    static constexpr const char* REMOTE_CONFIG_JSON_NAME = "AdSettings";
    static constexpr const char* PLAYED_TIME_PPKEY = "iTi5O6)@JTJankRpc9+n31%";
    static constexpr const char* kDebuggerResource = "AdsManagerDebugger";
    static constexpr float kPlayTimeStep = 10.0f;   // seconds of play counted per step
    static constexpr float kBannerResetWait = 10.0f;

    // ---- Settings (scene data) ----
    bool m_enableDebugger = false;
    float m_timeBetweenFullScreenAdShow = 30;
    bool m_useBanner = false;
    bool m_useInterstitial = false;
    bool m_useRewarded = false;
    bool m_useRewardedInterstitial = false;
    bool m_useAppOpenAd = false;
    float m_timeBetweenInterAdRequests = 60;
    float m_timeBetweenRewardedAdRequests = 20;
    bool m_admobTestMode = false;
    eng::HandlerList<> m_admobMediatedNetworksUserConsent;
    int m_admobTagForChildDirectedTreatment = AdmobChildDirectedTag::Unspecified;
    int m_admobBannerPosition = AdmobAdPosition::Bottom;
    ::Vandrel::AdmobBannerSize m_admobBannerSize = ::Vandrel::AdmobBannerSize::ADAPTIVE;
    float m_timeBetweenBannerAdRequests = 60;
    float m_timeBetweenRewardedInterstitialAdRequests = 20;
    ScreenOrientation m_appOpenAdOrientation = ScreenOrientation::Portrait;
    int m_appOpenAdFrequency = 2;
    float m_timeBetweenAppOpenAdRequests = 20;
    AdId m_androidBannerID;
    AdId m_androidInterstitialID;
    std::string m_androidRewardedID;
    std::string m_androidRewardedInterstitialID;
    std::string m_androidAppOpenAdID;
    std::string m_androidLevelPlayAppKey;
    bool m_levelPlayTagForChildDirectedTreatment = false;
    int m_levelPlayBannerPosition = ::Vandrel::LevelPlayBannerPosition::Bottom;
    ::Vandrel::LevelPlayBannerSize m_levelPlayBannerSize = ::Vandrel::LevelPlayBannerSize::SMART;
    // Counterparts for the other mobile platform (this build reads the Android ones).
    AdId m_iOSBannerID;
    AdId m_iOSInterstitialID;
    std::string m_iOSRewardedID;
    std::string m_iOSRewardedInterstitialID;
    std::string m_iOSAppOpenAdID;
    std::string m_iOSLevelPlayAppKey;

    // ---- Working state ----
    eng::Ref<IAdsSystem> m_adsSystem;
    std::optional<Region> m_currentRegion;
    std::optional<AdPhase> m_currentAdPhase;
    RemoteConfigStructure adsInfo;
    bool m_isLowMemoryDevice = false;
    std::int32_t m_lastStoredTime = 0;
    BannerType m_currentBanner = BannerType::NONE;
    bool m_isBannerResetRunning = false;
    bool m_checkForAppOpenAdAtStartup = true;
    AdId m_admobBannerID;
    AdId m_admobInterstitialID;
    std::string m_admobRewardedID;
    std::string m_admobRewardedInterstitialID;
    std::string m_admobAppOpenAdID;
    std::string m_levelPlayAppKey;

    // ---- Events (raised only when something listens) ----
    static inline eng::Event<std::optional<AdPhase>> OnAdPhaseChanged;
    static inline eng::Event<Region> OnRegionDetected;
    static inline SDKInitializedEvent OnSDKInitialized;
    static inline PaidEvent OnPaidEvent_Admob;
    static inline ImpressionDataEvent OnPaidEvent_LevelPlay;
    static inline LogSentEvent OnLogSent;
    static inline AdEvent OnBannerLoaded;
    static inline AdEvent OnBannerFailedToLoad;
    static inline AdEvent OnBannerShown;
    static inline AdEvent OnBannerClicked;
    static inline AdEvent OnInterstitialLoaded;
    static inline AdEvent OnInterstitialClosed;
    static inline AdEvent OnInterstitialClicked;
    static inline AdEvent OnRewardEarned;
    static inline AdEvent OnRewardedLoaded;
    static inline AdEvent OnRewardedClicked;
    static inline AdEvent OnRewardedInterstitialLoaded;
    static inline AdEvent OnRewardedInterstitialClicked;
    static inline AdEvent OnAppOpenAdLoaded;
    static inline AdEvent OnAppOpenAdClosed;
    static inline AdEvent OnAppOpenAdClicked;
    static inline AdStateChangedEvent OnAdStateChanged;
    static inline MetricsUpdatedEvent OnMetricsUpdated;

    // ---- Handlers ----
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- Read-only settings and state ----
    std::optional<Region> CurrentRegion() const { return m_currentRegion; }
    std::optional<AdPhase> CurrentAdPhase() const { return m_currentAdPhase; }
    float TimeBetweenFullScreenAdShow() const { return m_timeBetweenFullScreenAdShow; }
    bool UseBanner() const { return m_useBanner; }
    bool UseInterstitial() const { return m_useInterstitial; }
    bool UseRewarded() const { return m_useRewarded; }
    bool UseRewardedInterstitial() const { return m_useRewardedInterstitial; }
    bool UseAppOpenAd() const { return m_useAppOpenAd; }
    float TimeBetweenInterAdRequests() const { return m_timeBetweenInterAdRequests; }
    float TimeBetweenRewardedAdRequests() const { return m_timeBetweenRewardedAdRequests; }
    float TimeBetweenBannerAdRequests() const { return m_timeBetweenBannerAdRequests; }
    float TimeBetweenRewardedInterstitialAdRequests() const { return m_timeBetweenRewardedInterstitialAdRequests; }
    float TimeBetweenAppOpenAdRequests() const { return m_timeBetweenAppOpenAdRequests; }
    bool AdmobTestMode() const { return m_admobTestMode; }
    const eng::HandlerList<>& AdmobMediatedNetworksUserConsent() const { return m_admobMediatedNetworksUserConsent; }
    int AdmobTagForChildDirectedTreatment() const { return m_admobTagForChildDirectedTreatment; }
    int AdmobBannerPosition() const { return m_admobBannerPosition; }
    ::Vandrel::AdmobBannerSize AdmobBannerSize() const { return m_admobBannerSize; }
    ScreenOrientation AppOpenAdOrientation() const { return m_appOpenAdOrientation; }
    const AdId& AdmobBannerID() const { return m_admobBannerID; }
    const AdId& AdmobInterstitialID() const { return m_admobInterstitialID; }
    const std::string& AdmobRewardedID() const { return m_admobRewardedID; }
    const std::string& AdmobRewardedInterstitialID() const { return m_admobRewardedInterstitialID; }
    const std::string& AdmobAppOpenAdID() const { return m_admobAppOpenAdID; }
    const std::string& LevelPlayAppKey() const { return m_levelPlayAppKey; }
    bool LevelPlayTagForChildDirectedTreatment() const { return m_levelPlayTagForChildDirectedTreatment; }
    int LevelPlayBannerPosition() const { return m_levelPlayBannerPosition; }
    ::Vandrel::LevelPlayBannerSize LevelPlayBannerSize() const { return m_levelPlayBannerSize; }
    int GetAppOpenAdFrequency() const { return m_appOpenAdFrequency; }

    bool IsUsingAdFormat(AdFormat format) const;
    // Every log line of the framework: to the engine log when asked, and to OnLogSent.
    void Log(const std::string& text, AdLogContext context, bool toEngineLog);
    // The device has a large screen (layout size class above "normal").
    static bool IsTablet();

    // ---- The façade ----
    void ShowBanner(bool collapsible);
    void DestroyBanner();
    void HideBanner();
    bool IsBannerShowing() const;
    bool ShouldShowBanner() const;
    float GetBannerHeight() const;
    bool IsInterstitialAdLoaded() const;
    bool WillInterstitialBeShown() const;
    void ShowInterstitialAd();
    bool IsRewardedAdLoaded() const;
    void ShowRewarded();
    bool IsRewardedInterstitialAdLoaded() const;
    void ShowRewardedInterstitial();
    bool IsAppOpenAdLoaded() const;
    void ShowAppOpenAd();
    void SetAppPausedInternally();

private:
    eng::Routine StartUpSequence();
    bool DetectRegion(const platform::AdDevice& device);
    void CreateAdsSystem();
    void TrimIds();
    bool ReadRemoteTiming();
    void ChooseFirstPhase();
    eng::Routine PlayTimeTimer();
    void CountPlayTimeStep();
    eng::Routine BannerReset();
    void SubscribeRelays();
    void UnsubscribeRelays();
    IAdsSystem* Backend() const { return m_adsSystem.Get(); }
    bool InNoAdsPhase() const { return m_currentAdPhase == AdPhase::NO_ADS; }
    bool IsPrimaryBackend() const;

    bool m_relaysSubscribed = false;
    AdsSystemEvents m_relayedEvents;   // the class events the relays listen to
    float m_memoryGB = 0;
    std::optional<std::string> m_desktopAdSettings;   // the ad settings file's stand-in for "AdSettings"
};

}  // namespace Vandrel

// The game reaches the façade as AdsManager::Instance.
using Vandrel::AdsManager;
