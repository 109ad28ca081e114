#include "RecordingAdsSystem.h"

#include <algorithm>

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

int RecordingAdsSystem::CountOf(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingAdsSystem::Initialize() {
    calls.push_back("Initialize");
    if (!startsAtInitialize) return;
    sdkInitialized = true;
    if (bannerWished) bannerShowing = true;
    if (OnSDKInitialized.HasListeners()) OnSDKInitialized.Invoke();
}

float RecordingAdsSystem::GetBannerHeight() const {
    queries.push_back("GetBannerHeight");
    return bannerHeight;
}

void RecordingAdsSystem::ShowBanner(bool collapsible) {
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

bool RecordingAdsSystem::WillInterstitialBeShown() const {
    queries.push_back("WillInterstitialBeShown");
    return answer;
}

bool RecordingAdsSystem::IsInterstitialAdLoaded() const {
    queries.push_back("IsInterstitialAdLoaded");
    return answer;
}

bool RecordingAdsSystem::IsRewardedAdLoaded() const {
    queries.push_back("IsRewardedAdLoaded");
    return answer;
}

bool RecordingAdsSystem::IsRewardedInterstitialAdLoaded() const {
    queries.push_back("IsRewardedInterstitialAdLoaded");
    return answer;
}

bool RecordingAdsSystem::IsAppOpenAdLoaded() const {
    queries.push_back("IsAppOpenAdLoaded");
    return answer;
}

Vandrel::AdsSystemEvents RecordingAdsSystem::StaticEvents() const {
    Vandrel::AdsSystemEvents e;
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
    e.OnRewardedInterstitialLoaded = &OnRewardedInterstitialLoaded;
    e.OnRewardedInterstitialClicked = &OnRewardedInterstitialClicked;
    e.OnAppOpenAdLoaded = &OnAppOpenAdLoaded;
    e.OnAppOpenAdClosed = &OnAppOpenAdClosed;
    e.OnAppOpenAdClicked = &OnAppOpenAdClicked;
    e.OnPaidEvent = &OnPaidEvent;
    e.OnImpressionDataReady = &OnImpressionDataReady;
    return e;
}

void RecordingAdsSystem::ShowAppOpenAd() {
    calls.push_back("ShowAppOpenAd");
    if (onShowAppOpenAd) onShowAppOpenAd();
}
