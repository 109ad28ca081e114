#include "ads/LevelPlayAdsSystem.h"

#include "ads/AdsManager.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Vandrel {

namespace ps = platform::secondary;

namespace {

template <class E, class... A>
void Raise(E& event, A&&... args) {
    if (event.HasListeners()) event.Invoke(std::forward<A>(args)...);
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

const char* SlotName(AdFormat format) {
    switch (format) {
        case AdFormat::BANNER: return "Banner";
        case AdFormat::INTERSTITIAL: return "Interstitial";
        case AdFormat::REWARDED: return "Rewarded";
        default: return "?";
    }
}

AdLogContext ContextOf(AdFormat format) {
    switch (format) {
        case AdFormat::BANNER: return AdLogContext::BANNER;
        case AdFormat::INTERSTITIAL: return AdLogContext::INTERSTITIAL;
        case AdFormat::REWARDED: return AdLogContext::REWARDED;
        default: return AdLogContext::GENERAL;
    }
}

}  // namespace

AdsManager* LevelPlayAdsSystem::Manager() { return AdsManager::Instance.Get(); }

float LevelPlayAdsSystem::Now() { return eng::Time::time(); }

bool LevelPlayAdsSystem::IsUsingAdFormat(AdFormat format) const {
    const AdsManager* manager = Manager();
    return manager && manager->IsUsingAdFormat(format);
}

void LevelPlayAdsSystem::Log(const std::string& text, AdLogContext context) const { Raise(OnLogSent, text, context); }

void LevelPlayAdsSystem::RaiseState(AdFormat format, bool isLoaded) { Raise(OnAdStateChanged, format, isLoaded); }

void LevelPlayAdsSystem::AddMetric(AdFormat format, Metrics::AdMetric metric) {
    const auto index = static_cast<std::size_t>(format);
    if (index >= m_metrics.size()) return;
    Metrics& m = m_metrics[index];
    m.AddMetric(metric);
    Raise(OnMetricsUpdated, format, m.GetValue(Metrics::AdMetric::REQUEST), m.GetValue(Metrics::AdMetric::FILL),
          m.GetValue(Metrics::AdMetric::NOFILL));
}

AdsSystemEvents LevelPlayAdsSystem::StaticEvents() const {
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
    e.OnImpressionDataReady = &OnImpressionDataReady;
    return e;
}

// ---- start-up ------------------------------------------------------------------------------

void LevelPlayAdsSystem::OnDestroy() {
    // The SDK's events are class-wide: leave them, so none reaches a back end that is gone.
    ps::Sdk::events().UnsubscribeAll(this);
}

void LevelPlayAdsSystem::Initialize() {
    AdsManager* manager = Manager();
    if (!manager) return;
    const bool childDirected = manager->m_levelPlayTagForChildDirectedTreatment;
    if (childDirected) ps::Sdk::SetMetaData("is_deviceid_optout", "true");
    ps::Sdk::SetMetaData("is_child_directed", childDirected ? "true" : "false");
    ps::Sdk::SetConsent(m_userConsent.value_or(!childDirected));

    m_lastTimeFullScreenAdShown = -manager->m_timeBetweenFullScreenAdShow;
    m_lastTimeInterAdRequested = -manager->m_timeBetweenInterAdRequests;
    m_lastTimeRewardedAdRequested = -manager->m_timeBetweenRewardedAdRequests;
    m_bannerPosition = manager->m_levelPlayBannerPosition;
    m_bannerSize = manager->m_levelPlayBannerSize;

    for (AdFormat format : {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED,
                            AdFormat::REWARDED_INTERSTITIAL, AdFormat::APP_OPEN_AD})
        RaiseState(format, false);

    if (m_isSDKInitialized) return;
    Log("Initializing LevelPlay SDK...", AdLogContext::GENERAL);
    ps::Events& events = ps::Sdk::events();
    events.OnInitCompleted.Unsubscribe(this);
    events.OnInitCompleted.Subscribe(this, [this] { HandleInitCompleted(); });
    ps::Sdk::Init(Trimmed(manager->m_levelPlayAppKey));
}

void LevelPlayAdsSystem::HandleInitCompleted() {
    ps::Sdk::events().OnInitCompleted.Unsubscribe(this);
    if (m_isSDKInitialized) return;
    SubscribeSdkEvents();
    Log("[OnLevelPlayInitializedEvent]: version " + ps::Sdk::PluginVersion(), AdLogContext::GENERAL);
    const bool wished = m_showBanner;
    m_isSDKInitialized = true;
    if (wished) ShowBanner(false);
    ps::Sdk::ValidateIntegration();
    Raise(OnSDKInitialized);
}

void LevelPlayAdsSystem::SubscribeSdkEvents() {
    ps::Events& ev = ps::Sdk::events();
    const AdLogContext banner = AdLogContext::BANNER, inter = AdLogContext::INTERSTITIAL, rewarded = AdLogContext::REWARDED;

    ev.OnImpressionDataReady.Subscribe(this, [](const platform::ImpressionData& data) { Raise(OnImpressionDataReady, data); });

    ev.BannerOnAdLoaded.Subscribe(this, [this, banner] {
        Log("[Banner.OnLoadedEvent]", banner);
        AddMetric(AdFormat::BANNER, Metrics::AdMetric::FILL);
        m_isBannerLoaded = true;
        RaiseState(AdFormat::BANNER, true);
        EmptySlotIf(AdFormat::BANNER);
        Raise(OnBannerLoaded);
        // The SDK shows a banner it has loaded without a further call.
        m_isBannerShowing = true;
        Raise(OnBannerShown);
    });
    ev.BannerOnAdLoadFailed.Subscribe(this, [this, banner](const ps::SdkError& error) {
        Log("[Banner.OnFailedToLoadEvent]: " + error.getDescription(), banner);
        AddMetric(AdFormat::BANNER, Metrics::AdMetric::NOFILL);
        EmptySlotIf(AdFormat::BANNER);
        Raise(OnBannerFailedToLoad);
        if (!m_isBannerShowing) StartBannerRetry();
    });
    ev.BannerOnAdClicked.Subscribe(this, [this, banner] {
        Log("[Banner.OnAdClickedEvent]", banner);
        Raise(OnBannerClicked);
    });
    ev.BannerOnAdScreenPresented.Subscribe(this, [this, banner] { Log("[Banner.OnAdScreenPresentedEvent]", banner); });
    ev.BannerOnAdScreenDismissed.Subscribe(this, [this, banner] { Log("[Banner.OnAdScreenDismissedEvent]", banner); });
    ev.BannerOnAdLeftApplication.Subscribe(this, [this, banner] { Log("[Banner.OnAdLeftApplicationEvent]", banner); });

    ev.InterstitialOnAdReady.Subscribe(this, [this, inter] {
        Log("[Interstitial.OnAdReadyEvent]", inter);
        RaiseState(AdFormat::INTERSTITIAL, true);
        Raise(OnInterstitialLoaded);
        AddMetric(AdFormat::INTERSTITIAL, Metrics::AdMetric::FILL);
        EmptySlotIf(AdFormat::INTERSTITIAL);
    });
    ev.InterstitialOnAdLoadFailed.Subscribe(this, [this, inter](const ps::SdkError& error) {
        Log("[Interstitial.OnFailedToLoadEvent]: " + error.ToString(), inter);
        RaiseState(AdFormat::INTERSTITIAL, false);
        AddMetric(AdFormat::INTERSTITIAL, Metrics::AdMetric::NOFILL);
        EmptySlotIf(AdFormat::INTERSTITIAL);
    });
    ev.InterstitialOnAdOpened.Subscribe(this, [this, inter] {
        Log("[Interstitial.OnAdOpenedEvent]", inter);
        RaiseState(AdFormat::INTERSTITIAL, false);
    });
    ev.InterstitialOnAdShowSucceeded.Subscribe(this, [this, inter] { Log("[Interstitial.OnAdShowSucceededEvent]", inter); });
    ev.InterstitialOnAdShowFailed.Subscribe(this, [this, inter](const ps::SdkError& error) {
        m_interstitialShowing = false;
        Log("[Interstitial.OnAdShowFailedEvent]: " + error.ToString(), inter);
    });
    ev.InterstitialOnAdClicked.Subscribe(this, [this, inter] {
        Log("[Interstitial.OnAdClickedEvent]", inter);
        Raise(OnInterstitialClicked);
        ForceRequestInterstitial();
    });
    ev.InterstitialOnAdClosed.Subscribe(this, [this, inter] {
        Log("[Interstitial.OnClosedEvent]", inter);
        m_lastTimeFullScreenAdShown = Now();
        m_interstitialShowing = false;
        Raise(OnInterstitialClosed);
    });

    ev.RewardedOnAdAvailable.Subscribe(this, [this, rewarded] {
        Log("[Rewarded.OnAdAvailable]", rewarded);
        RaiseState(AdFormat::REWARDED, true);
        Raise(OnRewardedLoaded);
        AddMetric(AdFormat::REWARDED, Metrics::AdMetric::FILL);
        EmptySlotIf(AdFormat::REWARDED);
    });
    ev.RewardedOnAdUnavailable.Subscribe(this, [this, rewarded] {
        Log("[Rewarded.OnAdUnavailable]", rewarded);
        RaiseState(AdFormat::REWARDED, false);
        AddMetric(AdFormat::REWARDED, Metrics::AdMetric::NOFILL);
        EmptySlotIf(AdFormat::REWARDED);
    });
    ev.RewardedOnAdOpened.Subscribe(this, [this, rewarded] {
        Log("[Rewarded.OnAdOpenedEvent]", rewarded);
        RaiseState(AdFormat::REWARDED, false);
    });
    ev.RewardedOnAdShowFailed.Subscribe(this, [this, rewarded](const ps::SdkError& error) {
        m_rewardedShowing = false;
        Log("[Rewarded.OnAdShowFailedEvent]: " + error.ToString(), rewarded);
    });
    ev.RewardedOnAdRewarded.Subscribe(this, [this, rewarded] {
        m_rewardedShowing = false;
        Log("[Rewarded.OnAdRewardedEvent]", rewarded);
        Raise(OnRewardEarned);
    });
    ev.RewardedOnAdClosed.Subscribe(this, [this, rewarded] {
        Log("[Rewarded.OnAdClosedEvent]", rewarded);
        m_lastTimeFullScreenAdShown = Now();
        m_rewardedShowing = false;
        ForceRequestRewardedAd();
    });
    ev.RewardedOnAdClicked.Subscribe(this, [this, rewarded] {
        Log("[Rewarded.OnAdClickedEvent]", rewarded);
        Raise(OnRewardedClicked);
    });
}

// ---- request scheduling ----------------------------------------------------------------

void LevelPlayAdsSystem::Update() { PollRequests(); }

void LevelPlayAdsSystem::PollRequests() {
    if (!m_isSDKInitialized) return;
    if (m_currentRequest && !ExpireTimedOutLoad()) return;
    const AdsManager* manager = Manager();
    if (!manager) return;
    if (IsUsingAdFormat(AdFormat::INTERSTITIAL) &&
        manager->m_timeBetweenInterAdRequests < Now() - m_lastTimeInterAdRequested && !m_currentRequest &&
        !ps::Sdk::IsInterstitialReady() && !m_interstitialShowing)
        RequestInterstitial();
    if (IsUsingAdFormat(AdFormat::REWARDED) &&
        manager->m_timeBetweenRewardedAdRequests < Now() - m_lastTimeRewardedAdRequested && !m_currentRequest &&
        !ps::Sdk::IsRewardedVideoAvailable() && !m_rewardedShowing)
        RequestRewardedAd();
}

// A load that never answers would hold the slot for the rest of the run: after the time-out
// the slot is freed and the load counted as a no-fill; a later result is handled as usual.
bool LevelPlayAdsSystem::ExpireTimedOutLoad() {
    if (!m_currentRequest || Now() - m_currentRequestTime <= kLoadTimeoutSeconds) return false;
    const AdFormat format = *m_currentRequest;
    m_currentRequest.reset();
    Log(std::string(SlotName(format)) + " load timed out. Request slot released", ContextOf(format));
    AddMetric(format, Metrics::AdMetric::NOFILL);
    // A banner that never answered is given up like a failed one, so the retry goes on.
    if (format == AdFormat::BANNER && m_isBannerSystemRunning && !m_isBannerShowing) StartBannerRetry();
    return true;
}

void LevelPlayAdsSystem::TakeSlot(AdFormat format) {
    m_currentRequest = format;
    m_currentRequestTime = Now();
}

void LevelPlayAdsSystem::EmptySlotIf(AdFormat format) {
    if (m_currentRequest == format) m_currentRequest.reset();
}

// The slot is taken before the SDK is asked, so the result can never find it still empty.
void LevelPlayAdsSystem::RequestInterstitial() {
    const AdLogContext ctx = AdLogContext::INTERSTITIAL;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Request interstitial cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::INTERSTITIAL)) return Log("Interstitial is not enabled. Request interstitial cancelled", ctx);
    if (ps::Sdk::IsInterstitialReady()) return Log("Interstitial already loaded. Request interstitial cancelled", ctx);
    if (m_currentRequest) return Log("Interstitial already requested and waiting for response", ctx);
    Log("Requesting interstitial...", ctx);
    m_lastTimeInterAdRequested = Now();
    TakeSlot(AdFormat::INTERSTITIAL);
    AddMetric(AdFormat::INTERSTITIAL, Metrics::AdMetric::REQUEST);
    ps::Sdk::LoadInterstitial();
}

void LevelPlayAdsSystem::RequestRewardedAd() {
    const AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Request rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED)) return Log("Rewarded is not enabled. Request rewarded cancelled", ctx);
    if (m_currentRequest) return Log("Rewarded ad already requested and waiting for response", ctx);
    Log("Requesting rewarded ad...", ctx);
    m_lastTimeRewardedAdRequested = Now();
    TakeSlot(AdFormat::REWARDED);
    AddMetric(AdFormat::REWARDED, Metrics::AdMetric::REQUEST);
    ps::Sdk::LoadRewardedVideo();
}

void LevelPlayAdsSystem::ForceRequestInterstitial() {
    if (const AdsManager* m = Manager()) m_lastTimeInterAdRequested = Now() - m->m_timeBetweenInterAdRequests;
}

void LevelPlayAdsSystem::ForceRequestRewardedAd() {
    if (const AdsManager* m = Manager()) m_lastTimeRewardedAdRequested = Now() - m->m_timeBetweenRewardedAdRequests;
}

// ---- shows ---------------------------------------------------------------------------------

bool LevelPlayAdsSystem::FullScreenGapPassed() const {
    const AdsManager* manager = Manager();
    return manager && manager->m_timeBetweenFullScreenAdShow < Now() - m_lastTimeFullScreenAdShown;
}

bool LevelPlayAdsSystem::IsInterstitialAdLoaded() const { return ps::Sdk::IsInterstitialReady(); }
bool LevelPlayAdsSystem::IsRewardedAdLoaded() const { return ps::Sdk::IsRewardedVideoAvailable(); }

bool LevelPlayAdsSystem::WillInterstitialBeShown() const {
    return m_isSDKInitialized && IsUsingAdFormat(AdFormat::INTERSTITIAL) && FullScreenGapPassed() &&
           IsInterstitialAdLoaded();
}

void LevelPlayAdsSystem::ShowInterstitialAd() {
    const AdLogContext ctx = AdLogContext::INTERSTITIAL;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Show interstitial cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::INTERSTITIAL)) return Log("Interstitial is not enabled. Show interstitial cancelled", ctx);
    if (!FullScreenGapPassed()) return Log("Max interstitial interval has not been reached. Show interstitial cancelled", ctx);
    if (!IsInterstitialAdLoaded()) return Log("Interstitial not loaded. Show interstitial cancelled", ctx);
    Log("Interstitial is loaded -> Showing interstitial...", ctx);
    m_interstitialShowing = true;
    ps::Sdk::ShowInterstitial();
}

void LevelPlayAdsSystem::ShowRewarded() {
    const AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Show rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED)) return Log("Rewarded ad is not enabled. Show rewarded ad cancelled", ctx);
    if (!IsRewardedAdLoaded()) return Log("Rewarded ad not loaded. Show rewarded ad cancelled", ctx);
    Log("Rewarded ad is loaded -> Showing rewarded ad...", ctx);
    m_rewardedShowing = true;
    ps::Sdk::ShowRewardedVideo();
}

// ---- banner --------------------------------------------------------------------------------

float LevelPlayAdsSystem::CalculateSmartBannerHeightDP(float screenDpi, int screenHeightPx) {
    const float s = std::nearbyint(screenDpi / 160.0f);   // halves go to the even neighbour
    return s * 720.0f < static_cast<float>(screenHeightPx) ? 90.0f : 50.0f;
}

float LevelPlayAdsSystem::GetBannerHeight() const {
    if (!IsUsingAdFormat(AdFormat::BANNER)) return 0.0f;
    const eng::Engine& engine = eng::Engine::Get();
    // A minimised window or a headless run may report no screen height.
    if (engine.screenHeight <= 0) return 0.0f;
    float dp = 0;
    switch (m_bannerSize) {
        case BannerSize::BANNER: dp = 50; break;
        case BannerSize::LARGE: dp = 90; break;
        case BannerSize::RECTANGLE: dp = 250; break;
        default: dp = CalculateSmartBannerHeightDP(engine.screenDpi, engine.screenHeight); break;
    }
    return dp * (engine.screenDpi / 160.0f) / static_cast<float>(engine.screenHeight);
}

ps::BannerSize LevelPlayAdsSystem::GetBannerSize() const {
    switch (m_bannerSize) {
        case BannerSize::BANNER: return ps::BannerSize::BANNER;
        case BannerSize::LARGE: return ps::BannerSize::LARGE;
        case BannerSize::RECTANGLE: return ps::BannerSize::RECTANGLE;
        default: return ps::BannerSize::SMART;
    }
}

void LevelPlayAdsSystem::ShowBanner(bool /*collapsible*/) {
    const AdLogContext ctx = AdLogContext::BANNER;
    if (!IsUsingAdFormat(AdFormat::BANNER)) return Log("Not using banners. Show banner cancelled", ctx);
    m_showBanner = true;
    Log("Banner ENABLED", ctx);
    if (!m_isSDKInitialized) return Log("SDK not initialized. Show banner cancelled", ctx);
    if (m_isBannerSystemRunning) return Log("Banner already requested (banner system running). Show banner cancelled", ctx);
    RequestBanner();
}

void LevelPlayAdsSystem::RequestBanner() {
    if (!m_isSDKInitialized || m_isBannerSystemRunning) return;
    m_isBannerSystemRunning = true;
    Log("Requesting banner...", AdLogContext::BANNER);
    TakeSlot(AdFormat::BANNER);
    AddMetric(AdFormat::BANNER, Metrics::AdMetric::REQUEST);
    ps::Sdk::LoadBanner(GetBannerSize(), m_bannerPosition == LevelPlayBannerPosition::Top ? ps::BannerPosition::TOP
                                                                                          : ps::BannerPosition::BOTTOM);
}

void LevelPlayAdsSystem::StartBannerRetry() {
    // One retry at a time: a second failure report restarts the wait instead of adding a loop.
    if (m_bannerRequest) StopCoroutine(m_bannerRequest);
    m_bannerRequest = StartCoroutine(BannerRequestCoroutine());
}

eng::Routine LevelPlayAdsSystem::BannerRequestCoroutine() {
    Log("Banner temporarily DISABLED", AdLogContext::BANNER);
    m_isBannerSystemRunning = false;
    m_isBannerShowing = false;
    ps::Sdk::DestroyBanner();
    m_isBannerLoaded = false;
    RaiseState(AdFormat::BANNER, false);
    const AdsManager* manager = Manager();
    const float wait = manager ? manager->m_timeBetweenBannerAdRequests : 60.0f;
    co_await eng::WaitSeconds(wait);
    while (m_currentRequest.has_value()) co_await eng::WaitSeconds(1.0f);
    m_bannerRequest = {};
    if (m_showBanner) RequestBanner();
}

void LevelPlayAdsSystem::DestroyBanner() {
    const AdLogContext ctx = AdLogContext::BANNER;
    if (m_bannerRequest) {
        StopCoroutine(m_bannerRequest);
        m_bannerRequest = {};
    }
    m_showBanner = false;
    Log("Banner DISABLED", ctx);
    m_isBannerSystemRunning = false;
    m_isBannerShowing = false;
    m_isBannerLoaded = false;
    RaiseState(AdFormat::BANNER, false);
    if (m_isSDKInitialized) {
        Log("Banner destroyed", ctx);
        ps::Sdk::DestroyBanner();
    }
}

}  // namespace Vandrel
