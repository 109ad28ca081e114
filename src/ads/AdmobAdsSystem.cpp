/*
 * Runs the Admob SDK's banners and full-screen advertisements, from start-up through request, load
 * and show to the close. Update polls for formats that are due and sends their loads. The SDK's
 * answers are posted to the main thread, where the handlers update the showing flags, write the
 * log and raise the events the game listens to. The full-screen formats share one set of handlers,
 * told apart by AdFormat, while banner callbacks carry the number of the view they were made for.
 * m_currentRequest marks the load that is waiting for an answer, and m_appPausedInternally keeps
 * an app open ad from following a pause the ads caused themselves.
 */
#include "ads/AdmobAdsSystem.h"

#include "ads/AdsManager.h"
#include "ads/BackEndHelpers.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Vandrel {

namespace pa = platform::primary;

using backend::ContextOf;
using backend::Raise;
using backend::TagName;
using backend::Trimmed;

namespace {

std::string Tag(AdFormat format, const char* event) { return std::string("[") + TagName(format) + "." + event + "]"; }

}  // namespace

// Empty both without a manager and when the manager has no phase yet, so callers cannot tell the
// two apart.
std::optional<AdPhase> AdmobAdsSystem::CurrentPhase() const {
    const AdsManager* manager = Manager();
    return manager ? manager->m_currentAdPhase : std::nullopt;
}

// An empty optional never equals a value, so an unknown phase selects the normal CPM ids.
bool AdmobAdsSystem::InHighCpmPhase() const { return CurrentPhase() == AdPhase::HIGH_CPM; }

AdsSystemEvents AdmobAdsSystem::StaticEvents() const {
    AdsSystemEvents e = Common();
    AddTo(e);
    return e;
}

// ---- SDK callbacks ---------------------------------------------------------------------------

// Every SDK callback only hands its work to the main thread, where it runs while this back
// end is still there.
auto AdmobAdsSystem::MainThreadPoster() {
    eng::Ref<AdmobAdsSystem> self(this);
    // The work may run after the SDK callback has returned, so callers capture values such as the
    // format or an error text, not references to the callback's arguments.
    return [self](auto work) {
        pa::RunOnMainThread([self, work] {
            if (AdmobAdsSystem* s = self.Get()) work(*s);
        });
    };
}

// The result of a full-screen load goes to `handle` on the main thread; an ad delivered when
// the back end is gone goes back to the SDK.
template <class Ad>
typename Ad::LoadCallback AdmobAdsSystem::LoadResultTo(void (AdmobAdsSystem::*handle)(std::shared_ptr<Ad>,
                                                                                      std::optional<pa::LoadAdError>)) {
    eng::Ref<AdmobAdsSystem> self(this);
    return [self, handle](std::shared_ptr<Ad> ad, std::optional<pa::LoadAdError> error) {
        // The copied shared pointer keeps the ad alive until the main thread has run this, and the
        // handler then decides who owns it.
        pa::RunOnMainThread([self, handle, ad, error] {
            if (AdmobAdsSystem* s = self.Get()) (s->*handle)(ad, error);
            else if (ad) ad->Destroy();
        });
    };
}

// ---- construction and start-up -----------------------------------------------------------

void AdmobAdsSystem::Awake() {
    m_metrics = {};
    // Makes OnApplicationPause skip the first resume, the one that belongs to the launch itself.
    m_appJustLaunchedPause = true;
}

void AdmobAdsSystem::OnDestroy() {
    // The SDK's objects go back to it; callbacks still on their way find no back end.
    StopAllCoroutines();
    m_bannerAd.Drop();
    m_interstitialAd.Drop();
    m_rewardedAd.Drop();
    m_rewardedInterstitialAd.Drop();
    m_appOpenAd.Drop();
}

// StartSdk comes last on purpose: its completion handler may show a banner straight away, which
// needs the ids, position and size set here. Without a manager nothing is configured and the SDK
// is not started.
void AdmobAdsSystem::Initialize() {
    AdsManager* manager = Manager();
    if (!manager) return;
    m_mediatedNetworksUserConsent = manager->m_admobMediatedNetworksUserConsent;

    pa::RequestConfiguration configuration;
    // Converted by number, so both enums must keep the same values in the same order. The casts
    // for the app open orientation and the banner position rely on this too.
    configuration.tagForChildDirectedTreatment =
        static_cast<pa::TagForChildDirectedTreatment>(manager->m_admobTagForChildDirectedTreatment);
    pa::MobileAds::SetRequestConfiguration(configuration);

    // Invoked before the SDK starts, so that listeners can pass on the user's consent before the
    // first ad is loaded.
    if (m_mediatedNetworksUserConsent.count() > 0) m_mediatedNetworksUserConsent.Invoke();
    pa::MobileAds::SetiOSAppPauseOnBackground(true);

    // In test mode one unit serves as both the high and the normal CPM id, so the phase does not
    // change which banner or interstitial is loaded.
    if (manager->m_admobTestMode) {
        m_bannerID = {Trimmed(pa::TestAdUnits::Banner), Trimmed(pa::TestAdUnits::Banner)};
        m_interstitialID = {Trimmed(pa::TestAdUnits::Interstitial), Trimmed(pa::TestAdUnits::Interstitial)};
        m_rewardedID = Trimmed(pa::TestAdUnits::Rewarded);
        m_rewardedInterstitialID = Trimmed(pa::TestAdUnits::RewardedInterstitial);
        m_appOpenAdID = Trimmed(pa::TestAdUnits::AppOpen);
    } else {
        m_bannerID = manager->m_admobBannerID;
        m_interstitialID = manager->m_admobInterstitialID;
        m_rewardedID = Trimmed(manager->m_admobRewardedID);
        m_rewardedInterstitialID = Trimmed(manager->m_admobRewardedInterstitialID);
        m_appOpenAdID = Trimmed(manager->m_admobAppOpenAdID);
    }

    ResetRequestTimes(*manager);
    // One interval before time zero: with an interval of 30 this stores -30, so at time 0 a full
    // interval has already gone by and the first request need not wait.
    m_lastTimeRewardedInterstitialAdRequested = -manager->m_timeBetweenRewardedInterstitialAdRequests;
    m_lastTimeAppOpenAdRequested = -manager->m_timeBetweenAppOpenAdRequests;

    m_bannerPosition = manager->m_admobBannerPosition;
    m_bannerSize = manager->m_admobBannerSize;
    m_isTablet = AdsManager::IsTablet();
    m_appOpenAdOrientation = static_cast<pa::ScreenOrientation>(static_cast<int>(manager->m_appOpenAdOrientation));

    AnnounceNoFormatReady();
    StartSdk();
}

void AdmobAdsSystem::StartSdk() {
    // Once start-up has completed, a further Initialize refreshes the ids and request times but
    // does not start the SDK again.
    if (m_isSDKInitialized) return;
    Log("Initializing Admob SDK...", AdLogContext::GENERAL);
    const auto post = MainThreadPoster();
    pa::MobileAds::Initialize([post](const pa::MobileAds::InitializationStatus&) {
        post([](AdmobAdsSystem& s) { s.HandleInitCompleteAction(); });
    });
}

void AdmobAdsSystem::HandleInitCompleteAction() {
    Log("[OnAdmobInitializedEvent]: version " + pa::MobileAds::GetVersion(), AdLogContext::GENERAL);
    // A banner asked for before the SDK was ready is remembered in m_currentBanner and shown now.
    // The wish is read before ShowBanner can change it, and the flag is set first because
    // RequestBanner and ShowLoadedBanner refuse to work without it.
    const BannerType wish = m_currentBanner;
    m_isSDKInitialized = true;
    if (wish != BannerType::NONE) ShowBanner(wish == BannerType::COLLAPSIBLE);
    // Raised last, so listeners find the SDK marked as ready and the waiting banner already dealt
    // with.
    Raise(OnSDKInitialized);
}

// ---- request scheduling ----------------------------------------------------------------

void AdmobAdsSystem::Update() { PollRequests(); }

// Runs every frame. When several formats are due together the earlier one here is asked first, and
// the app open and rewarded interstitial requests turn back while m_currentRequest is set.
void AdmobAdsSystem::PollRequests() {
    if (!PollMayRequest()) return;
    const AdsManager* manager = Manager();
    if (!manager) return;

    const std::optional<AdPhase> phase = manager->m_currentAdPhase;
    // NO_ADS holds back only interstitials and app open ads, and the two rewarded formats below
    // are still requested. A phase that is not set yet counts as ads allowed.
    if (!phase || *phase != AdPhase::NO_ADS) {
        // The showing flag matters because RequestInterstitial destroys the ad it holds before
        // loading, which must not happen to one on screen. The other formats are guarded the same
        // way.
        if (RequestDue(AdFormat::INTERSTITIAL, manager->m_timeBetweenInterAdRequests, m_lastTimeInterAdRequested) &&
            !IsReady(m_interstitialAd.get()) && !m_interstitialShowing)
            RequestInterstitial();
        // Asks IsAppOpenAdLoaded rather than IsReady, so an ad that has grown too old is replaced
        // too.
        if (RequestDue(AdFormat::APP_OPEN_AD, manager->m_timeBetweenAppOpenAdRequests, m_lastTimeAppOpenAdRequested) &&
            !IsAppOpenAdLoaded() && !m_appOpenShowing)
            RequestAppOpenAd();
    }
    if (RequestDue(AdFormat::REWARDED, manager->m_timeBetweenRewardedAdRequests, m_lastTimeRewardedAdRequested) &&
        !IsReady(m_rewardedAd.get()) && !m_rewardedShowing)
        RequestRewardedAd();
    if (RequestDue(AdFormat::REWARDED_INTERSTITIAL, manager->m_timeBetweenRewardedInterstitialAdRequests,
                   m_lastTimeRewardedInterstitialAdRequested) &&
        !IsReady(m_rewardedInterstitialAd.get()) && !m_rewardedInterstitialShowing)
        RequestRewardedInterstitialAd();
}

pa::AdRequest AdmobAdsSystem::RequestBuilder(bool collapsibleBanner) const {
    pa::AdRequest request;
    const AdsManager* manager = Manager();
    // "npa" set to "1" is Google's request extra for non-personalised ads.
    if (manager && manager->m_admobTagForChildDirectedTreatment == AdmobChildDirectedTag::Yes)
        request.AddExtra("npa", "1");
    // The extra names the screen edge the banner collapses towards. For any position other than
    // plain top or bottom nothing is added, so the request is the same as for an ordinary banner.
    if (collapsibleBanner) {
        if (m_bannerPosition == AdmobAdPosition::Bottom) request.AddExtra("collapsible", "bottom");
        else if (m_bannerPosition == AdmobAdPosition::Top) request.AddExtra("collapsible", "top");
    }
    return request;
}

void AdmobAdsSystem::RequestInterstitial() {
    const AdLogContext ctx = AdLogContext::INTERSTITIAL;
    if (!BeginInterstitialRequest()) return;
    m_interstitialAd.Destroy();
    // The phase is read at request time. An ad loaded under one phase stays in use if the phase
    // changes before it is shown.
    const bool high = InHighCpmPhase();
    Log(high ? "HIGH CPM" : "NORMAL_CPM", ctx);
    const std::string& id = high ? m_interstitialID.m_highCPM : m_interstitialID.m_normalCPM;
    pa::InterstitialAd::Load(id, RequestBuilder(false), LoadResultTo(&AdmobAdsSystem::HandleInterstitialLoaded));
    TakeSlot(AdFormat::INTERSTITIAL);
}

void AdmobAdsSystem::RequestRewardedAd() {
    if (!BeginRewardedRequest()) return;
    m_rewardedAd.Destroy();
    pa::RewardedAd::Load(m_rewardedID, RequestBuilder(false), LoadResultTo(&AdmobAdsSystem::HandleRewardedLoaded));
    TakeSlot(AdFormat::REWARDED);
}

void AdmobAdsSystem::RequestRewardedInterstitialAd() {
    const AdLogContext ctx = AdLogContext::REWARDED_INTERSTITIAL;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Request rewarded interstitial ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED_INTERSTITIAL))
        return Log("Rewarded is not enabled. Request rewarded interstitial cancelled", ctx);
    if (m_currentRequest) return Log("Rewarded ad already requested and waiting for response", ctx);
    Log("Requesting rewarded interstitial ad...", ctx);
    // Written only after all checks have passed, so a refused request does not use up its interval
    // and can be tried again at the next poll.
    m_lastTimeRewardedInterstitialAdRequested = Now();
    m_rewardedInterstitialAd.Destroy();
    pa::RewardedInterstitialAd::Load(m_rewardedInterstitialID, RequestBuilder(false),
                                     LoadResultTo(&AdmobAdsSystem::HandleRewardedInterstitialLoaded));
    TakeSlot(AdFormat::REWARDED_INTERSTITIAL);
}

void AdmobAdsSystem::RequestAppOpenAd() {
    const AdLogContext ctx = AdLogContext::APP_OPEN_AD;
    if (!IsUsingAdFormat(AdFormat::APP_OPEN_AD)) return Log("OpenAppAd is not enabled. Request AppOpenAd cancelled", ctx);
    // An ad past its valid age does not count as loaded. It gets through here and is destroyed
    // below before the new load.
    if (IsAppOpenAdLoaded()) return Log("OpenAppAd already loaded. Request AppOpenAd cancelled", ctx);
    if (m_currentRequest) return Log("AppOpenAd already requested and waiting for response", ctx);
    Log("Requesting App Open Ad...", ctx);
    m_lastTimeAppOpenAdRequested = Now();
    m_appOpenAd.Destroy();
    pa::AppOpenAd::Load(m_appOpenAdID, m_appOpenAdOrientation, RequestBuilder(false),
                        LoadResultTo(&AdmobAdsSystem::HandleAppOpenLoaded));
    TakeSlot(AdFormat::APP_OPEN_AD);
}

void AdmobAdsSystem::ForceRequestRewardedInterstitialAd() {
    // Only moves the clock: at time 100 with an interval of 30 it stores 70, so a full interval
    // has passed. The load itself is left to PollRequests, whose other conditions still apply.
    // ForceRequestAppOpenAd works the same way.
    if (const AdsManager* m = Manager())
        m_lastTimeRewardedInterstitialAdRequested = Now() - m->m_timeBetweenRewardedInterstitialAdRequests;
}
void AdmobAdsSystem::ForceRequestAppOpenAd() {
    if (const AdsManager* m = Manager()) m_lastTimeAppOpenAdRequested = Now() - m->m_timeBetweenAppOpenAdRequests;
}

// ---- load results ----------------------------------------------------------------------

template <class Ad>
void AdmobAdsSystem::AttachHandlers(Ad& ad, AdFormat format) {
    // The handlers capture the format and not the ad, so they do not keep the ad alive through its
    // own callbacks. They have to be attached before Show, or the opening and closing would go
    // unnoticed.
    const auto post = MainThreadPoster();
    ad.handlers.OnAdFullScreenContentOpened = [post, format] { post([format](AdmobAdsSystem& s) { s.HandleOpened(format); }); };
    ad.handlers.OnAdFullScreenContentFailed = [post, format](const pa::AdError& error) {
        // The text is taken now, because the error is only a reference and the posted work may run
        // later.
        const std::string text = error.ToString();
        post([format, text](AdmobAdsSystem& s) { s.HandleFailedToShow(format, text); });
    };
    ad.handlers.OnAdImpressionRecorded = [post, format] { post([format](AdmobAdsSystem& s) { s.HandleImpression(format); }); };
    ad.handlers.OnAdFullScreenContentClosed = [post, format] { post([format](AdmobAdsSystem& s) { s.HandleClosed(format); }); };
    ad.handlers.OnAdClicked = [post, format] { post([format](AdmobAdsSystem& s) { s.HandleClicked(format); }); };
    ad.handlers.OnAdPaid = [post, format](const platform::AdValue& value) {
        post([format, value](AdmobAdsSystem& s) { s.HandlePaid(format, value); });
    };
}

// Common end of every full-screen load. The caller passes in the format's own field, showing flag
// and event, so the formats differ only in those. EmptySlotIf comes before the branches so that a
// failure, a late arrival and a success all give up the request slot.
template <class Ad>
void AdmobAdsSystem::HandleFullScreenLoaded(AdFormat format, OwnedAd<Ad>& field, bool showing, AdEvent& loadedEvent,
                                            std::shared_ptr<Ad> ad, const std::optional<pa::LoadAdError>& error) {
    EmptySlotIf(format);
    const AdLogContext ctx = ContextOf(format);
    // A missing ad without an error is treated as a failed load as well: it is logged with an
    // empty text and counted as NOFILL.
    if (error || !ad) {
        Log(Tag(format, "OnFailedToLoadEvent") + ": " + (error ? error->ToString() : std::string()), ctx);
        RaiseState(format, false);
        AddMetric(format, Metrics::AdMetric::NOFILL);
        return;
    }
    if (showing) {
        // A second result for one load must not take the place of the advertisement on screen.
        ad->Destroy();
        Log(Tag(format, "OnLoadedEvent") + " arrived during a show. Released", ctx);
        // Counted as a fill although the ad is released, since the network did deliver one.
        AddMetric(format, Metrics::AdMetric::FILL);
        return;
    }
    // The field, load time and handlers must be in place before the events below, because a
    // listener may show the ad at once. The pointer is not moved, as AttachHandlers still needs
    // it.
    field.Replace(ad);
    // Only app open ads have an age limit here. IsAppOpenAdLoaded measures from this moment.
    if constexpr (std::is_same_v<Ad, pa::AppOpenAd>) m_appOpenAdLoadTime = eng::Time::UtcNow();
    AttachHandlers(*ad, format);
    Log(Tag(format, "OnLoadedEvent"), ctx);
    RaiseState(format, true);
    Raise(loadedEvent);
    AddMetric(format, Metrics::AdMetric::FILL);
}

void AdmobAdsSystem::HandleInterstitialLoaded(std::shared_ptr<pa::InterstitialAd> ad, std::optional<pa::LoadAdError> error) {
    HandleFullScreenLoaded(AdFormat::INTERSTITIAL, m_interstitialAd, m_interstitialShowing, OnInterstitialLoaded,
                           std::move(ad), error);
}

void AdmobAdsSystem::HandleRewardedLoaded(std::shared_ptr<pa::RewardedAd> ad, std::optional<pa::LoadAdError> error) {
    HandleFullScreenLoaded(AdFormat::REWARDED, m_rewardedAd, m_rewardedShowing, OnRewardedLoaded, std::move(ad), error);
}

void AdmobAdsSystem::HandleRewardedInterstitialLoaded(std::shared_ptr<pa::RewardedInterstitialAd> ad,
                                                      std::optional<pa::LoadAdError> error) {
    HandleFullScreenLoaded(AdFormat::REWARDED_INTERSTITIAL, m_rewardedInterstitialAd, m_rewardedInterstitialShowing,
                           OnRewardedInterstitialLoaded, std::move(ad), error);
}

void AdmobAdsSystem::HandleAppOpenLoaded(std::shared_ptr<pa::AppOpenAd> ad, std::optional<pa::LoadAdError> error) {
    HandleFullScreenLoaded(AdFormat::APP_OPEN_AD, m_appOpenAd, m_appOpenShowing, OnAppOpenAdLoaded, std::move(ad), error);
}

// ---- showing full-screen advertisements --------------------------------------------------

bool AdmobAdsSystem::IsInterstitialAdLoaded() const { return IsReady(m_interstitialAd.get()); }
bool AdmobAdsSystem::IsRewardedAdLoaded() const { return IsReady(m_rewardedAd.get()); }
bool AdmobAdsSystem::IsRewardedInterstitialAdLoaded() const { return IsReady(m_rewardedInterstitialAd.get()); }

bool AdmobAdsSystem::IsAppOpenAdLoaded() const {
    if (!IsReady(m_appOpenAd.get())) return false;
    // The age in hours with fractions, so 90 minutes gives 1.5. An ad exactly as old as the limit
    // no longer counts as loaded.
    const std::chrono::duration<double, std::ratio<3600>> age = eng::Time::UtcNow() - m_appOpenAdLoadTime;
    return age.count() < kAppOpenAdValidHours;
}

void AdmobAdsSystem::ShowInterstitialAd() {
    if (!InterstitialShowAllowed()) return;
    // The ad pauses the app. On return OnApplicationPause calls ShowAppOpenAd, which sees this
    // flag, clears it and shows nothing. Without it an app open ad could follow directly after the
    // interstitial.
    m_appPausedInternally = true;
    Log("Interstitial is loaded -> Showing interstitial...", AdLogContext::INTERSTITIAL);
    // Set before Show, so that neither a poll nor a late load result can replace the ad while it
    // is opening.
    m_interstitialShowing = true;
    m_interstitialAd->Show();
}

void AdmobAdsSystem::ShowRewarded() {
    if (!RewardedShowAllowed()) return;
    m_appPausedInternally = true;
    Log("Rewarded ad is loaded -> Showing rewarded ad...", AdLogContext::REWARDED);
    m_rewardedShowing = true;
    const auto post = MainThreadPoster();
    // The SDK's reward type and amount are ignored. Listeners learn only that a reward was earned.
    m_rewardedAd->Show([post](const pa::Reward&) { post([](AdmobAdsSystem& s) { s.HandleRewardEarned(AdFormat::REWARDED); }); });
}

void AdmobAdsSystem::ShowRewardedInterstitial() {
    const AdLogContext ctx = AdLogContext::REWARDED_INTERSTITIAL;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Show rewarded interstitial ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED_INTERSTITIAL))
        return Log("Rewarded Interstitial ad is not enabled. Show rewarded interstitialad cancelled", ctx);
    if (!IsRewardedInterstitialAdLoaded())
        return Log("Rewarded Interstitial ad not loaded. Show rewarded interstitial ad cancelled", ctx);
    // Set only once all checks have passed. A refused show causes no pause, and a flag left behind
    // would suppress a later app open ad.
    m_appPausedInternally = true;
    Log("Rewarded Interstitial ad is loaded -> Showing rewarded interstitial ad...", ctx);
    m_rewardedInterstitialShowing = true;
    const auto post = MainThreadPoster();
    m_rewardedInterstitialAd->Show([post](const pa::Reward&) { post([](AdmobAdsSystem& s) { s.HandleRewardEarned(AdFormat::REWARDED_INTERSTITIAL); }); });
}

void AdmobAdsSystem::ShowAppOpenAd() {
    const AdLogContext ctx = AdLogContext::APP_OPEN_AD;
    if (!IsUsingAdFormat(AdFormat::APP_OPEN_AD)) return Log("AppOpenAd is not enabled. Show AppOpenAd cancelled", ctx);
    // Two flags follow an app open ad: m_appOpenShowing is set when Show is called and holds back
    // new loads, while m_isShowingAppOpenAd is set when the SDK reports the ad as opened and holds
    // back a second show.
    if (m_isShowingAppOpenAd) return Log("AppOpenAd is already being shown. Show AppOpenAd cancelled", ctx);
    // Works once: the flag is cleared as it is used, so this return to the app shows nothing and
    // the next one may show an ad.
    if (m_appPausedInternally) {
        Log("App paused internally/intentionally. Show AppOpenAd cancelled", ctx);
        m_appPausedInternally = false;
        return;
    }
    if (!IsAppOpenAdLoaded()) return Log("AppOpenAd ad not loaded. Show AppOpenAd cancelled", ctx);
    // Turned off only when a show really goes ahead. Every refusal above leaves the start-up check
    // as it was.
    if (AdsManager* manager = Manager()) manager->m_checkForAppOpenAdAtStartup = false;
    Log("AppOpenAd is loaded -> Showing AppOpenAd...", ctx);
    m_appOpenShowing = true;
    m_appOpenAd->Show();
}

// Called for both pause and resume, but only a resume can show an ad. After a launch the first
// resume just clears m_appJustLaunchedPause and the second reaches ShowAppOpenAd. While the format
// is not in use the flag stays set.
void AdmobAdsSystem::OnApplicationPause(bool paused) {
    if (!IsUsingAdFormat(AdFormat::APP_OPEN_AD) || paused) return;
    if (m_appJustLaunchedPause) {
        m_appJustLaunchedPause = false;
        return;
    }
    ShowAppOpenAd();
}

void AdmobAdsSystem::HandleOpened(AdFormat format) {
    Log(Tag(format, "OnOpeningEvent"), ContextOf(format));
    if (format == AdFormat::APP_OPEN_AD) m_isShowingAppOpenAd = true;
    // An ad on screen is used up, so the format is reported as not ready until the next load
    // succeeds.
    RaiseState(format, false);
}

void AdmobAdsSystem::HandleImpression(AdFormat format) {
    Log(Tag(format, "OnDidRecordImpressionEvent"), ContextOf(format));
}

void AdmobAdsSystem::HandleClicked(AdFormat format) {
    Log(Tag(format, "OnClickedEvent"), ContextOf(format));
    // A click usually leads out of the app, and coming back must not bring up an app open ad. For
    // a clicked app open ad this is the only place that sets the flag, since ShowAppOpenAd does
    // not.
    m_appPausedInternally = true;
    switch (format) {
        case AdFormat::INTERSTITIAL: Raise(OnInterstitialClicked); break;
        case AdFormat::REWARDED: Raise(OnRewardedClicked); break;
        case AdFormat::REWARDED_INTERSTITIAL: Raise(OnRewardedInterstitialClicked); break;
        case AdFormat::APP_OPEN_AD: Raise(OnAppOpenAdClicked); break;
        // Banners have their own handler, HandleBannerClicked. The case is here to complete the
        // switch.
        case AdFormat::BANNER: break;
    }
}

void AdmobAdsSystem::HandleRewardEarned(AdFormat format) {
    if (format == AdFormat::REWARDED) m_rewardedShowing = false;
    else if (format == AdFormat::REWARDED_INTERSTITIAL) m_rewardedInterstitialShowing = false;
    else return;
    Log(Tag(format, "OnUserEarnedRewardEvent"), ContextOf(format));
    // Both rewarded formats raise this same event. HandleClosed raises none for them, so closing
    // an ad early gives listeners no sign of a reward.
    Raise(OnRewardEarned);
}

// Every full-screen format ends by making its next request due. Interstitials and both rewarded
// formats also store the time of the close as the last full-screen ad, while an app open ad leaves
// that time alone.
void AdmobAdsSystem::HandleClosed(AdFormat format) {
    Log(Tag(format, "OnClosedEvent"), ContextOf(format));
    switch (format) {
        case AdFormat::INTERSTITIAL:
            m_lastTimeFullScreenAdShown = Now();
            // Cleared before the event, so a listener already finds the interstitial marked as
            // finished.
            m_interstitialShowing = false;
            Raise(OnInterstitialClosed);
            ForceRequestInterstitial();
            break;
        case AdFormat::REWARDED:
            m_lastTimeFullScreenAdShown = Now();
            m_rewardedShowing = false;
            ForceRequestRewardedAd();
            break;
        case AdFormat::REWARDED_INTERSTITIAL:
            m_lastTimeFullScreenAdShown = Now();
            m_rewardedInterstitialShowing = false;
            ForceRequestRewardedInterstitialAd();
            break;
        case AdFormat::APP_OPEN_AD:
            // Raised while m_isShowingAppOpenAd is still true, so a listener that calls
            // ShowAppOpenAd from here is turned away.
            Raise(OnAppOpenAdClosed);
            // The closed advertisement goes back to the SDK as it is let go.
            m_appOpenAd.Drop();
            m_isShowingAppOpenAd = false;
            m_appOpenShowing = false;
            // The poll loads a new ad only when none is loaded and none is showing, which is why
            // the old one is dropped and m_appOpenShowing cleared first.
            ForceRequestAppOpenAd();
            break;
        case AdFormat::BANNER: break;
    }
}

// Clearing the showing flag lets PollRequests load this format again. Unlike a close, a failure
// does not bring the next request forward, so it waits for the usual interval.
void AdmobAdsSystem::HandleFailedToShow(AdFormat format, const std::string& error) {
    switch (format) {
        case AdFormat::INTERSTITIAL: m_interstitialShowing = false; break;
        case AdFormat::REWARDED: m_rewardedShowing = false; break;
        case AdFormat::REWARDED_INTERSTITIAL: m_rewardedInterstitialShowing = false; break;
        case AdFormat::APP_OPEN_AD: m_appOpenShowing = false; break;
        case AdFormat::BANNER: return;
    }
    Log(Tag(format, "OnFailedToShowEvent") + ": " + error, ContextOf(format));
}

void AdmobAdsSystem::HandlePaid(AdFormat format, const platform::AdValue& value) {
    Log(Tag(format, "OnPaidEvent"), ContextOf(format));
    Raise(OnPaidEvent, value);
}

// ---- banner --------------------------------------------------------------------------------

float AdmobAdsSystem::CalculateSmartBannerHeightDP(float screenDpi, int screenHeightPx) {
    // The scale is a whole number, so 480 dpi gives 3 and 400 dpi gives 2 (from 2.5). At scale 3
    // the limits are 1200 and 2160 pixels: a height of 1080 gives 32, 1920 gives 50 and 2400 gives
    // 90. A height exactly on a limit takes the smaller banner. At 80 dpi or less the scale is 0
    // and any positive height gives 90.
    const float s = std::nearbyint(screenDpi / 160.0f);   // halves go to the even neighbour
    if (s * 400.0f >= static_cast<float>(screenHeightPx)) return 32.0f;
    if (s * 720.0f < static_cast<float>(screenHeightPx)) return 90.0f;
    return 50.0f;
}

float AdmobAdsSystem::GetBannerHeight() const {
    // Zero means no room has to be kept free for a banner.
    if (!IsUsingAdFormat(AdFormat::BANNER)) return 0.0f;
    // An adaptive banner gets its real height from the SDK, so 90 is an assumed value for it. The
    // other two match the leaderboard and the standard banner chosen in GetBannerSize.
    const float dp = m_bannerSize == BannerSize::ADAPTIVE ? 90.0f : (m_isTablet ? 90.0f : 50.0f);
    float height = ShareOfScreenHeight(dp);
    // Keeps the estimate for an adaptive banner reasonable on low screens: a share of 0.2 becomes
    // 0.15. Fixed sizes are not capped, since their height is known.
    if (m_bannerSize == BannerSize::ADAPTIVE) height = std::min(height, 0.15f);
    return height;
}

void AdmobAdsSystem::SetBannerWish(bool collapsible) {
    // Records only what the game wants. HandleInitCompleteAction and HandleBannerLoaded read it
    // later to decide whether a banner should appear.
    m_currentBanner = collapsible ? BannerType::COLLAPSIBLE : BannerType::NORMAL;
}

pa::AdSize AdmobAdsSystem::GetBannerSize() const {
    // Adaptive is decided first, so the tablet flag matters only for the fixed sizes, 728x90 and
    // 320x50.
    if (m_bannerSize == BannerSize::ADAPTIVE) return pa::AdSize::CurrentOrientationAnchoredAdaptive(pa::AdSize::FullWidth);
    return m_isTablet ? pa::AdSize::Leaderboard() : pa::AdSize::Banner();
}

void AdmobAdsSystem::RequestBanner(bool collapsible) {
    // While the banner system is running another request does nothing, so repeated calls do not
    // create a second view.
    if (!m_isSDKInitialized || m_isBannerSystemRunning) return;
    const AdLogContext ctx = AdLogContext::BANNER;
    m_isBannerSystemRunning = true;
    Log("Requesting banner...", ctx);
    const bool high = InHighCpmPhase();
    Log(high ? "HIGH CPM" : "NORMAL_CPM", ctx);
    const std::string& id = high ? m_bannerID.m_highCPM : m_bannerID.m_normalCPM;
    const pa::AdSize size = GetBannerSize();
    // Each view gets its own number, which its callbacks carry along. If view 2 has replaced view
    // 1, an event still on its way with number 1 can be recognised as old and ignored.
    const int generation = ++m_bannerViewGeneration;
    m_bannerViewDestroyed = false;
    m_bannerAd.Replace(std::make_shared<pa::BannerView>(id, size, static_cast<pa::AdPosition>(m_bannerPosition)));
    Log(id, ctx);

    const auto post = MainThreadPoster();
    pa::BannerView& view = *m_bannerAd.get();
    // All handlers are set before LoadAd, so no answer can come in unheard.
    view.OnBannerAdLoaded = [post, generation] { post([generation](AdmobAdsSystem& s) { s.HandleBannerLoaded(generation); }); };
    view.OnBannerAdLoadFailed = [post, generation](const pa::LoadAdError& error) {
        const std::string text = error.ToString();
        post([generation, text](AdmobAdsSystem& s) { s.HandleBannerFailedToLoad(generation, text); });
    };
    view.OnAdImpressionRecorded = [post, generation] {
        post([generation](AdmobAdsSystem& s) { s.HandleBannerEvent(generation, "[Banner.OnImpressionEvent]"); });
    };
    view.OnAdClicked = [post, generation] { post([generation](AdmobAdsSystem& s) { s.HandleBannerClicked(generation); }); };
    view.OnAdFullScreenContentOpened = [post, generation] {
        post([generation](AdmobAdsSystem& s) { s.HandleBannerEvent(generation, "[Banner.OnOpenedEvent]"); });
    };
    view.OnAdFullScreenContentClosed = [post, generation] {
        post([generation](AdmobAdsSystem& s) { s.HandleBannerEvent(generation, "[Banner.OnClosedEvent]"); });
    };
    view.OnAdPaid = [post, generation](const platform::AdValue& value) {
        post([generation, value](AdmobAdsSystem& s) { s.HandleBannerPaid(generation, value); });
    };
    view.LoadAd(RequestBuilder(collapsible));
    // Remembers which view holds the request slot, so that FreeSlotOfBannerView releases it only
    // for the answer to this load.
    m_bannerSlotGeneration = generation;
    TakeSlot(AdFormat::BANNER);
}

void AdmobAdsSystem::FreeSlotOfBannerView(int generation) {
    // Both conditions are needed. The slot may by now belong to another format or to a newer
    // banner: if view 3 holds it, a late answer for view 2 must leave it alone.
    if (m_currentRequest == AdFormat::BANNER && m_bannerSlotGeneration == generation) m_currentRequest.reset();
}

void AdmobAdsSystem::HandleBannerLoaded(int generation) {
    const AdLogContext ctx = AdLogContext::BANNER;
    if (!IsCurrentBannerView(generation)) {
        // An old view's event is ignored, but its load has still ended. If that view holds the
        // slot it must be freed here, or it would stay taken with no answer left to come.
        FreeSlotOfBannerView(generation);
        return Log("[Banner.OnLoadedEvent] of an earlier banner view ignored", ctx);
    }
    Log("[Banner.OnLoadedEvent]", ctx);
    AddMetric(AdFormat::BANNER, Metrics::AdMetric::FILL);
    // Has to be set before ShowLoadedBanner is called below, which refuses to show a banner that
    // is not loaded.
    m_isBannerLoaded = true;
    RaiseState(AdFormat::BANNER, true);
    FreeSlotOfBannerView(generation);
    Raise(OnBannerLoaded);
    // Checked after the event, so a listener can still change the wish. If the wish was withdrawn
    // during the load, the banner stays loaded but is not shown. If one is already on screen, as
    // after a refresh, OnBannerShown is not raised again.
    if (m_currentBanner != BannerType::NONE && !m_isBannerShowing) ShowLoadedBanner();
}

// Each check covers one thing that may have changed since the banner was requested, and logs its
// own reason. A refusal leaves the state untouched, so the call can be repeated later.
void AdmobAdsSystem::ShowLoadedBanner() {
    const AdLogContext ctx = AdLogContext::BANNER;
    if (!IsUsingAdFormat(AdFormat::BANNER)) return Log("Not using banners. Show loaded banner cancelled", ctx);
    if (m_currentBanner == BannerType::NONE) return Log("Banner should not be shown. Show loaded banner cancelled", ctx);
    if (!m_isSDKInitialized) return Log("SDK not initialized. Show loaded banner cancelled", ctx);
    if (!m_isBannerSystemRunning) return Log("Banner system NOT running. Show loaded banner cancelled", ctx);
    if (!m_isBannerLoaded) return Log("Banner is NOT loaded...", ctx);
    Log("Banner is loaded -> Showing loaded banner...", ctx);
    if (m_bannerAd) m_bannerAd->Show();
    m_isBannerShowing = true;
    Raise(OnBannerShown);
}

void AdmobAdsSystem::HandleBannerFailedToLoad(int generation, const std::string& error) {
    const AdLogContext ctx = AdLogContext::BANNER;
    if (!IsCurrentBannerView(generation)) {
        FreeSlotOfBannerView(generation);
        return Log("[Banner.OnFailedToLoadEvent] of an earlier banner view ignored", ctx);
    }
    Log("[Banner.OnFailedToLoadEvent]: " + error, ctx);
    AddMetric(AdFormat::BANNER, Metrics::AdMetric::NOFILL);
    FreeSlotOfBannerView(generation);
    Raise(OnBannerFailedToLoad);
    // A banner already on screen stays there when a refresh fails, so a retry is started only when
    // nothing is showing.
    if (!m_isBannerShowing) StartBannerRetry();
}

// The view is kept (it answers that it cannot be shown); its later events are not its own.
void AdmobAdsSystem::ReleaseBannerView() {
    if (m_bannerAd) m_bannerAd.Destroy();
    // The generation number does not change here, so this flag marks the view as gone.
    // RequestBanner clears it when it makes the next one.
    m_bannerViewDestroyed = true;
}

void AdmobAdsSystem::HandleBannerEvent(int generation, const char* tag) {
    if (!IsCurrentBannerView(generation)) return;
    Log(tag, AdLogContext::BANNER);
}

void AdmobAdsSystem::HandleBannerClicked(int generation) {
    if (!IsCurrentBannerView(generation)) return;
    Log("[Banner.OnClickedEvent]", AdLogContext::BANNER);
    // Set for the same reason as in HandleClicked: returning from the advertiser's page must not
    // bring up an app open ad.
    m_appPausedInternally = true;
    Raise(OnBannerClicked);
}

void AdmobAdsSystem::HandleBannerPaid(int generation, const platform::AdValue& value) {
    if (!IsCurrentBannerView(generation)) return;
    Log("[Banner.OnPaidEvent]", AdLogContext::BANNER);
    Raise(OnPaidEvent, value);
}

}  // namespace Vandrel
