/*
 * Plays the part of an ad back end in tests: commands are noted in calls and queries in queries,
 * in the order they come, and the results are taken from fields. The yes/no queries share a single
 * answer. A banner wished for before Initialize is remembered and counts as showing once the SDK
 * has started. StaticEvents hands out events for others to subscribe to, and ClearEvents drops
 * their listeners.
 */
#include "RecordingAdsSystem.h"

#include <algorithm>

// An event missing from this method keeps its listeners, so a new event has to be added here too.
void RecordingAdsSystem::ClearEvents() {
    for (Vandrel::AdEvent* e : {&OnBannerLoaded, &OnBannerFailedToLoad, &OnBannerShown, &OnBannerClicked,
                                &OnInterstitialLoaded, &OnInterstitialClosed, &OnInterstitialClicked, &OnRewardEarned,
                                &OnRewardedLoaded, &OnRewardedClicked, &OnRewardedInterstitialLoaded,
                                &OnRewardedInterstitialClicked, &OnAppOpenAdLoaded, &OnAppOpenAdClosed,
                                &OnAppOpenAdClicked})
        e->Clear();
    OnSDKInitialized.Clear();
    OnLogSent.Clear();
    OnAdStateChanged.Clear();
    OnMetricsUpdated.Clear();
    OnPaidEvent.Clear();
    OnImpressionDataReady.Clear();
}

bool RecordingAdsSystem::Answer(const char* query) const {
    queries.push_back(query);
    return answer;
}

int RecordingAdsSystem::CountOf(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingAdsSystem::Initialize() {
    calls.push_back("Initialize");
    // With startsAtInitialize off, the call is noted but the SDK stays unstarted and no event is
    // raised.
    if (!startsAtInitialize) return;
    sdkInitialized = true;
    if (bannerWished) bannerShowing = true;
    // Raised last, so that listeners already see the SDK started and a wished banner showing.
    if (OnSDKInitialized.HasListeners()) OnSDKInitialized.Invoke();
}

float RecordingAdsSystem::GetBannerHeight() const {
    queries.push_back("GetBannerHeight");
    return bannerHeight;
}

void RecordingAdsSystem::ShowBanner(bool collapsible) {
    // The argument is part of the text, so CountOf needs the exact string, such as
    // "ShowBanner(true)".
    calls.push_back(collapsible ? "ShowBanner(true)" : "ShowBanner(false)");
    bannerWished = true;
    if (sdkInitialized) bannerShowing = true;
}

void RecordingAdsSystem::HideBanner() {
    calls.push_back("HideBanner");
    bannerWished = bannerShowing = false;
}

void RecordingAdsSystem::DestroyBanner() {
    calls.push_back("DestroyBanner");
    bannerWished = bannerShowing = false;
}

bool RecordingAdsSystem::WillInterstitialBeShown() const { return Answer("WillInterstitialBeShown"); }

bool RecordingAdsSystem::IsInterstitialAdLoaded() const { return Answer("IsInterstitialAdLoaded"); }

bool RecordingAdsSystem::IsRewardedAdLoaded() const { return Answer("IsRewardedAdLoaded"); }

bool RecordingAdsSystem::IsRewardedInterstitialAdLoaded() const { return Answer("IsRewardedInterstitialAdLoaded"); }

bool RecordingAdsSystem::IsAppOpenAdLoaded() const { return Answer("IsAppOpenAdLoaded"); }

Vandrel::AdsSystemEvents RecordingAdsSystem::StaticEvents() const {
    Vandrel::AdsSystemEvents e = Common();
    AddTo(e);
    e.OnImpressionDataReady = &OnImpressionDataReady;
    return e;
}

void RecordingAdsSystem::ShowAppOpenAd() {
    calls.push_back("ShowAppOpenAd");
    if (onShowAppOpenAd) onShowAppOpenAd();
}
