/*
 * Runs the secondary SDK through a start, its events and a per-frame poll. Initialize passes on
 * the manager's settings and starts the SDK; the completion event then subscribes the other
 * handlers, shows a banner wished for meanwhile and tells the listeners. Update asks for
 * interstitial and rewarded loads, and the answers come back through the handlers, which update
 * counters, ready state and request slot. The showing flags, set by a show and cleared by later
 * SDK events, hold back new loads in between.
 */
#include "ads/LevelPlayAdsSystem.h"

#include "ads/AdsManager.h"
#include "ads/BackEndHelpers.h"
#include "engine/Engine.h"

#include <cmath>

namespace Vandrel {

namespace ps = platform::secondary;

using backend::Raise;
using backend::Trimmed;

AdsSystemEvents LevelPlayAdsSystem::StaticEvents() const {
    AdsSystemEvents e = Common();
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
    // Consent and the child-directed marks reach the SDK before Init. With the tag on and
    // m_userConsent unset, the SDK gets "true" for child-directed and false for consent; a set
    // m_userConsent wins either way.
    const bool childDirected = manager->m_levelPlayTagForChildDirectedTreatment;
    if (childDirected) ps::Sdk::SetMetaData("is_deviceid_optout", "true");
    ps::Sdk::SetMetaData("is_child_directed", childDirected ? "true" : "false");
    ps::Sdk::SetConsent(m_userConsent.value_or(!childDirected));

    ResetRequestTimes(*manager);
    m_bannerPosition = manager->m_levelPlayBannerPosition;
    m_bannerSize = manager->m_levelPlayBannerSize;

    AnnounceNoFormatReady();

    // A repeated call refreshes the settings above but does not start the SDK again.
    if (m_isSDKInitialized) return;
    Log("Initializing LevelPlay SDK...", AdLogContext::GENERAL);
    ps::Events& events = ps::Sdk::events();
    // Leaving first keeps a second Initialize, made before the SDK has answered, from ending with
    // two handlers for one completion.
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
    // Must be set before ShowBanner: RequestBanner returns at once while the flag is false, so the
    // banner wished for during start-up would not be requested.
    m_isSDKInitialized = true;
    if (wished) ShowBanner(false);
    ps::Sdk::ValidateIntegration();
    Raise(OnSDKInitialized);
}

// The lambdas capture this, so they may stay subscribed only while the object lives; OnDestroy
// removes them. The m_isSDKInitialized check in HandleInitCompleted keeps a repeated completion
// from subscribing them twice, which would count each answer double.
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
        HandleLoadResult(AdFormat::INTERSTITIAL, &OnInterstitialLoaded);
    });
    ev.InterstitialOnAdLoadFailed.Subscribe(this, [this, inter](const ps::SdkError& error) {
        Log("[Interstitial.OnFailedToLoadEvent]: " + error.ToString(), inter);
        HandleLoadResult(AdFormat::INTERSTITIAL, nullptr);
    });
    ev.InterstitialOnAdOpened.Subscribe(this, [this, inter] {
        Log("[Interstitial.OnAdOpenedEvent]", inter);
        RaiseState(AdFormat::INTERSTITIAL, false);
    });
    ev.InterstitialOnAdShowSucceeded.Subscribe(this, [this, inter] { Log("[Interstitial.OnAdShowSucceededEvent]", inter); });
    ev.InterstitialOnAdShowFailed.Subscribe(this, [this, inter](const ps::SdkError& error) {
        // PollRequests asks for no interstitial while this flag is set, so a failed show has to
        // clear it just as a close does.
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
        // Taken at the close, not at the show, so the length of the ad does not eat into the gap
        // before the next one. Rewarded ads write the same field: both formats share one timer.
        m_lastTimeFullScreenAdShown = Now();
        m_interstitialShowing = false;
        Raise(OnInterstitialClosed);
    });

    ev.RewardedOnAdAvailable.Subscribe(this, [this, rewarded] {
        Log("[Rewarded.OnAdAvailable]", rewarded);
        HandleLoadResult(AdFormat::REWARDED, &OnRewardedLoaded);
    });
    ev.RewardedOnAdUnavailable.Subscribe(this, [this, rewarded] {
        Log("[Rewarded.OnAdUnavailable]", rewarded);
        HandleLoadResult(AdFormat::REWARDED, nullptr);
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
        // Both the reward and the close clear the flag, so it does not matter to the poll which of
        // them the SDK delivers first.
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

// A full-screen load answered: filled (its loaded event given) or not. The slot is freed
// only when it still holds the format.
void LevelPlayAdsSystem::HandleLoadResult(AdFormat format, AdEvent* loadedEvent) {
    const bool filled = loadedEvent != nullptr;
    RaiseState(format, filled);
    if (filled) Raise(*loadedEvent);
    // Counted after the loaded event: a listener that reads GetMetrics inside it still sees the
    // numbers from before this fill, and the slot has not been freed yet. The banner handler
    // counts and frees first.
    AddMetric(format, filled ? Metrics::AdMetric::FILL : Metrics::AdMetric::NOFILL);
    EmptySlotIf(format);
}

// ---- request scheduling ----------------------------------------------------------------

void LevelPlayAdsSystem::Update() { PollRequests(); }

// A format is requested only when its interval from the manager allows it, the SDK has no ad of it
// ready and none is on show. RequestDue stands first in each condition, so the SDK is asked about
// readiness only when a request is due. The interstitial is tried before the rewarded ad.
void LevelPlayAdsSystem::PollRequests() {
    if (!PollMayRequest()) return;
    const AdsManager* manager = Manager();
    if (!manager) return;
    if (RequestDue(AdFormat::INTERSTITIAL, manager->m_timeBetweenInterAdRequests, m_lastTimeInterAdRequested) &&
        !ps::Sdk::IsInterstitialReady() && !m_interstitialShowing)
        RequestInterstitial();
    if (RequestDue(AdFormat::REWARDED, manager->m_timeBetweenRewardedAdRequests, m_lastTimeRewardedAdRequested) &&
        !ps::Sdk::IsRewardedVideoAvailable() && !m_rewardedShowing)
        RequestRewardedAd();
}

// The slot is taken before the SDK is asked, so the result can never find it still empty.
void LevelPlayAdsSystem::RequestInterstitial() {
    if (!BeginInterstitialRequest()) return;
    TakeSlot(AdFormat::INTERSTITIAL);
    ps::Sdk::LoadInterstitial();
}

void LevelPlayAdsSystem::RequestRewardedAd() {
    if (!BeginRewardedRequest()) return;
    TakeSlot(AdFormat::REWARDED);
    ps::Sdk::LoadRewardedVideo();
}

// ---- shows ---------------------------------------------------------------------------------

bool LevelPlayAdsSystem::IsInterstitialAdLoaded() const { return ps::Sdk::IsInterstitialReady(); }
bool LevelPlayAdsSystem::IsRewardedAdLoaded() const { return ps::Sdk::IsRewardedVideoAvailable(); }

void LevelPlayAdsSystem::ShowInterstitialAd() {
    if (!InterstitialShowAllowed()) return;
    Log("Interstitial is loaded -> Showing interstitial...", AdLogContext::INTERSTITIAL);
    // Set before the SDK call, so that a failure reported from inside the call clears the flag
    // instead of being overwritten by it.
    m_interstitialShowing = true;
    ps::Sdk::ShowInterstitial();
}

void LevelPlayAdsSystem::ShowRewarded() {
    if (!RewardedShowAllowed()) return;
    Log("Rewarded ad is loaded -> Showing rewarded ad...", AdLogContext::REWARDED);
    m_rewardedShowing = true;
    ps::Sdk::ShowRewardedVideo();
}

// ---- banner --------------------------------------------------------------------------------

float LevelPlayAdsSystem::CalculateSmartBannerHeightDP(float screenDpi, int screenHeightPx) {
    // 160 dpi is the density at which one dp is one pixel. At 400 dpi the ratio 2.5 rounds to 2,
    // so a 1600 px screen is compared with 1440 and gets 90 dp; rounding up to 3 would compare it
    // with 2160 and give 50.
    const float s = std::nearbyint(screenDpi / 160.0f);   // halves go to the even neighbour
    return s * 720.0f < static_cast<float>(screenHeightPx) ? 90.0f : 50.0f;
}

// Worked out from the configured size, not from a banner on screen, so it can be asked before one
// has loaded. It is 0 when the banner format is not in use.
float LevelPlayAdsSystem::GetBannerHeight() const {
    if (!IsUsingAdFormat(AdFormat::BANNER)) return 0.0f;
    const eng::Engine& engine = eng::Engine::Get();
    float dp = 0;
    switch (m_bannerSize) {
        case BannerSize::BANNER: dp = 50; break;
        case BannerSize::LARGE: dp = 90; break;
        case BannerSize::RECTANGLE: dp = 250; break;
        default: dp = CalculateSmartBannerHeightDP(engine.screenDpi, engine.screenHeight); break;
    }
    return ShareOfScreenHeight(dp);
}

ps::BannerSize LevelPlayAdsSystem::GetBannerSize() const {
    // Keep these cases in step with GetBannerHeight, or the reported height will not match the
    // size requested; SMART takes the default branch in both.
    switch (m_bannerSize) {
        case BannerSize::BANNER: return ps::BannerSize::BANNER;
        case BannerSize::LARGE: return ps::BannerSize::LARGE;
        case BannerSize::RECTANGLE: return ps::BannerSize::RECTANGLE;
        default: return ps::BannerSize::SMART;
    }
}

void LevelPlayAdsSystem::RequestBanner() {
    // A call before the SDK is ready is dropped, and HandleInitCompleted takes the wish up later.
    // The running flag keeps a second load from starting over the first.
    if (!m_isSDKInitialized || m_isBannerSystemRunning) return;
    m_isBannerSystemRunning = true;
    Log("Requesting banner...", AdLogContext::BANNER);
    TakeSlot(AdFormat::BANNER);
    ps::Sdk::LoadBanner(GetBannerSize(), m_bannerPosition == LevelPlayBannerPosition::Top ? ps::BannerPosition::TOP
                                                                                          : ps::BannerPosition::BOTTOM);
}

}  // namespace Vandrel
