/*
 * Keeps the state that the ads back ends share: the single request slot, the request and show
 * timers, the refusals and the banner retry. A derived back end polls with PollMayRequest and
 * RequestDue, passes the Begin checks, takes the slot with TakeSlot and empties it when the load
 * answers. A load that stays silent is expired by the poll itself. Banners follow a stored wish:
 * ShowBanner records it, a failed load starts a waiting routine that asks again, and DestroyBanner
 * ends both. Anything specific to an SDK goes through the virtual hooks, and log lines, states and
 * metrics leave through the events given to the constructor.
 */
#include "ads/AdsBackEnd.h"

#include "ads/AdsManager.h"
#include "ads/BackEndHelpers.h"
#include "engine/Engine.h"

namespace Vandrel {

using backend::ContextOf;
using backend::Raise;
using backend::TagName;

AdsManager* AdsBackEnd::Manager() { return AdsManager::Instance.Get(); }

float AdsBackEnd::Now() { return eng::Time::time(); }

// Without a manager every format counts as switched off, so requests and shows are refused instead
// of reading missing settings.
bool AdsBackEnd::IsUsingAdFormat(AdFormat format) const {
    const AdsManager* manager = Manager();
    return manager && manager->IsUsingAdFormat(format);
}

void AdsBackEnd::Log(const std::string& text, AdLogContext context) const { Raise(*m_events.OnLogSent, text, context); }

bool AdsBackEnd::Refuse(const std::string& text, AdLogContext context) const {
    Log(text, context);
    return false;
}

void AdsBackEnd::RaiseState(AdFormat format, bool isLoaded) { Raise(*m_events.OnAdStateChanged, format, isLoaded); }

void AdsBackEnd::AddMetric(AdFormat format, Metrics::AdMetric metric) {
    const std::span<Metrics> table = MetricsTable();
    const auto index = static_cast<std::size_t>(format);
    // The format is used as an index, so a table shorter than the format's number drops the count
    // and raises no event.
    if (index >= table.size()) return;
    Metrics& m = table[index];
    m.AddMetric(metric);
    Raise(*m_events.OnMetricsUpdated, format, m.GetValue(Metrics::AdMetric::REQUEST), m.GetValue(Metrics::AdMetric::FILL),
          m.GetValue(Metrics::AdMetric::NOFILL));
}

// ---- start-up ------------------------------------------------------------------------------

void AdsBackEnd::ResetRequestTimes(const AdsManager& manager) {
    // The comparisons are strict: with an interval of 30 the timer starts at -30, and the wait is
    // over as soon as the clock is past 0.
    m_lastTimeFullScreenAdShown = -manager.m_timeBetweenFullScreenAdShow;
    m_lastTimeInterAdRequested = -manager.m_timeBetweenInterAdRequests;
    m_lastTimeRewardedAdRequested = -manager.m_timeBetweenRewardedAdRequests;
}

void AdsBackEnd::AnnounceNoFormatReady() {
    for (AdFormat format : {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED,
                            AdFormat::REWARDED_INTERSTITIAL, AdFormat::APP_OPEN_AD})
        RaiseState(format, false);
}

// ---- the request slot ----------------------------------------------------------------------

bool AdsBackEnd::PollMayRequest() {
    if (!m_isSDKInitialized) return false;
    // A timed-out load is released inside this call, so the same poll can go on to start the next
    // request.
    return !m_currentRequest || ExpireTimedOutLoad();
}

bool AdsBackEnd::RequestDue(AdFormat format, float interval, float lastRequested) const {
    // The slot is tested here again because an earlier format of the same poll may have just taken
    // it.
    return IsUsingAdFormat(format) && interval < Now() - lastRequested && !m_currentRequest;
}

// A load that never answers would hold the slot for the rest of the run: after the time-out
// the slot is freed and the load counted as a no-fill. A result that still comes later is
// handled as any other. True when the slot was freed.
bool AdsBackEnd::ExpireTimedOutLoad() {
    // A load that took the slot at 100 s still holds it at 160 s and loses it at the first poll
    // after that.
    if (!m_currentRequest || Now() - m_currentRequestTime <= kLoadTimeoutSeconds) return false;
    // The format is copied before the slot is emptied, since the log line, the metric and the
    // banner check below still need it.
    const AdFormat format = *m_currentRequest;
    m_currentRequest.reset();
    Log(std::string(TagName(format)) + " load timed out. Request slot released", ContextOf(format));
    AddMetric(format, Metrics::AdMetric::NOFILL);
    // A banner that never answered is given up like a failed one, so the retry goes on.
    if (format == AdFormat::BANNER && BannerLoadAwaited() && !m_isBannerShowing) StartBannerRetry();
    return true;
}

void AdsBackEnd::TakeSlot(AdFormat format) {
    m_currentRequest = format;
    m_currentRequestTime = Now();
    AddMetric(format, Metrics::AdMetric::REQUEST);
}

void AdsBackEnd::EmptySlotIf(AdFormat format) {
    // An empty slot equals no format, and a slot held by another format is left alone, so a late
    // answer cannot release someone else's load.
    if (m_currentRequest == format) m_currentRequest.reset();
}

// ---- interstitial and rewarded requests ------------------------------------------------------

bool AdsBackEnd::BeginInterstitialRequest() {
    const AdLogContext ctx = AdLogContext::INTERSTITIAL;
    if (!m_isSDKInitialized) return Refuse("Admob SDK not initialized. Request interstitial cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::INTERSTITIAL))
        return Refuse("Interstitial is not enabled. Request interstitial cancelled", ctx);
    if (IsInterstitialAdLoaded()) return Refuse("Interstitial already loaded. Request interstitial cancelled", ctx);
    // There is one slot for all formats, so a load of any other format in flight also refuses this
    // one.
    if (m_currentRequest) return Refuse("Interstitial already requested and waiting for response", ctx);
    Log("Requesting interstitial...", ctx);
    // The time is stamped only once every refusal is passed, so a refused call does not push back
    // the next attempt. The slot is still free on return; TakeSlot is a separate step.
    m_lastTimeInterAdRequested = Now();
    return true;
}

bool AdsBackEnd::BeginRewardedRequest() {
    const AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Refuse("Admob SDK not initialized. Request rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED)) return Refuse("Rewarded is not enabled. Request rewarded cancelled", ctx);
    if (m_currentRequest) return Refuse("Rewarded ad already requested and waiting for response", ctx);
    Log("Requesting rewarded ad...", ctx);
    m_lastTimeRewardedAdRequested = Now();
    return true;
}

void AdsBackEnd::ForceRequestInterstitial() {
    // Loads nothing itself: it moves the timer back one whole interval, so the format becomes due
    // once the clock moves on and the slot is free.
    if (const AdsManager* m = Manager()) m_lastTimeInterAdRequested = Now() - m->m_timeBetweenInterAdRequests;
}

void AdsBackEnd::ForceRequestRewardedAd() {
    if (const AdsManager* m = Manager()) m_lastTimeRewardedAdRequested = Now() - m->m_timeBetweenRewardedAdRequests;
}

// ---- interstitial and rewarded shows ---------------------------------------------------------

bool AdsBackEnd::FullScreenGapPassed() const {
    const AdsManager* manager = Manager();
    // The timer is common to the full-screen formats, and a gap of exactly the set length does not
    // yet count as passed.
    return manager && manager->m_timeBetweenFullScreenAdShow < Now() - m_lastTimeFullScreenAdShown;
}

bool AdsBackEnd::WillInterstitialBeShown() const {
    // The same four conditions as InterstitialShowAllowed, but without log lines, so it can be
    // asked often. A change to one belongs in the other, or the answer and the show will disagree.
    return m_isSDKInitialized && IsUsingAdFormat(AdFormat::INTERSTITIAL) && FullScreenGapPassed() &&
           IsInterstitialAdLoaded();
}

bool AdsBackEnd::InterstitialShowAllowed() {
    const AdLogContext ctx = AdLogContext::INTERSTITIAL;
    if (!m_isSDKInitialized) return Refuse("Admob SDK not initialized. Show interstitial cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::INTERSTITIAL))
        return Refuse("Interstitial is not enabled. Show interstitial cancelled", ctx);
    if (!FullScreenGapPassed())
        return Refuse("Max interstitial interval has not been reached. Show interstitial cancelled", ctx);
    if (!IsInterstitialAdLoaded()) return Refuse("Interstitial not loaded. Show interstitial cancelled", ctx);
    return true;
}

// Unlike the interstitial check, this one does not ask for the full-screen gap, so a rewarded show
// is not held back by a recent advertisement.
bool AdsBackEnd::RewardedShowAllowed() {
    const AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Refuse("Admob SDK not initialized. Show rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED))
        return Refuse("Rewarded ad is not enabled. Show rewarded ad cancelled", ctx);
    if (!IsRewardedAdLoaded()) return Refuse("Rewarded ad not loaded. Show rewarded ad cancelled", ctx);
    return true;
}

// ---- banner wish and retry -------------------------------------------------------------------

void AdsBackEnd::ShowBanner(bool collapsible) {
    const AdLogContext ctx = AdLogContext::BANNER;
    if (!IsUsingAdFormat(AdFormat::BANNER)) return Log("Not using banners. Show banner cancelled", ctx);
    // The wish is recorded before the SDK check, so a banner asked for too early is remembered
    // although nothing is requested yet.
    SetBannerWish(collapsible);
    Log("Banner ENABLED", ctx);
    if (!m_isSDKInitialized) return Log("SDK not initialized. Show banner cancelled", ctx);
    if (m_isBannerSystemRunning) return Log("Banner already requested (banner system running). Show banner cancelled", ctx);
    RequestWishedBanner();
}

float AdsBackEnd::ShareOfScreenHeight(float dp) {
    const eng::Engine& engine = eng::Engine::Get();
    // A minimised window or a headless run may report no screen height.
    if (engine.screenHeight <= 0) return 0.0f;
    // Android counts one dp as one pixel at 160 dpi: 50 dp at 320 dpi are 100 pixels, which is
    // 0.05 of a screen 2000 pixels high.
    return dp * (engine.screenDpi / 160.0f) / static_cast<float>(engine.screenHeight);
}

void AdsBackEnd::StartBannerRetry() {
    // One retry at a time: a second failure report restarts the wait instead of adding a loop.
    if (m_bannerRequest) StopCoroutine(m_bannerRequest);
    m_bannerRequest = StartCoroutine(BannerRequestCoroutine());
}

eng::Routine AdsBackEnd::BannerRequestCoroutine() {
    Log("Banner temporarily DISABLED", AdLogContext::BANNER);
    // With the running flag down, a ShowBanner during the wait is not turned away and may request
    // at once.
    m_isBannerSystemRunning = false;
    m_isBannerShowing = false;
    ReleaseBannerView();
    m_isBannerLoaded = false;
    RaiseState(AdFormat::BANNER, false);
    const AdsManager* manager = Manager();
    const float wait = manager ? manager->m_timeBetweenBannerAdRequests : 60.0f;
    co_await eng::WaitSeconds(wait);
    while (m_currentRequest.has_value()) co_await eng::WaitSeconds(1.0f);
    // The handle is cleared before the request, so a retry started from within it does not try to
    // stop the routine that is still running.
    m_bannerRequest = {};
    // The wish is read after the wait, not before it, so the request follows what is wanted now.
    if (ShouldShowBanner()) RequestWishedBanner();
}

void AdsBackEnd::DestroyBanner() {
    const AdLogContext ctx = AdLogContext::BANNER;
    // A retry left waiting could wake after a later ShowBanner and request a second banner for the
    // new wish.
    if (m_bannerRequest) {
        StopCoroutine(m_bannerRequest);
        m_bannerRequest = {};
    }
    // Done whether or not the SDK has started, so a wish recorded before start-up is withdrawn as
    // well. Only giving back the view depends on the SDK.
    ClearBannerWish();
    Log("Banner DISABLED", ctx);
    m_isBannerSystemRunning = false;
    m_isBannerShowing = false;
    m_isBannerLoaded = false;
    RaiseState(AdFormat::BANNER, false);
    if (m_isSDKInitialized) {
        Log("Banner destroyed", ctx);
        ReleaseBannerView();
    }
}

}  // namespace Vandrel
