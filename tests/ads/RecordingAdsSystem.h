#pragma once
// A back end for tests: records every call the manager makes, answers what the test set,
// and raises its class-wide events when the test says so. Like the real back ends it
// keeps its own banner wish and serves a wished banner once its network "starts".
#include "ads/AdsBackEnd.h"

#include <functional>
#include <string>
#include <vector>

class RecordingAdsSystem : public Vandrel::IAdsSystem,
                           public Vandrel::BackEndEvents<RecordingAdsSystem>,
                           public Vandrel::PrimaryBackEndEvents<RecordingAdsSystem> {
public:
    // Class-wide events, as a real back end has them: the common ones, the primary back
    // end's (the bases) and the secondary back end's.
    static inline Vandrel::ImpressionDataEvent OnImpressionDataReady;
    static void ClearEvents();

    Vandrel::AdNetwork network = Vandrel::AdNetwork::ADMOB;
    bool startsAtInitialize = true;   // Initialize reports the network started at once
    bool sdkInitialized = false;
    bool bannerWished = false;
    bool bannerShowing = false;
    float bannerHeight = 0.125f;
    bool answer = true;               // the answer of every other query
    std::vector<std::string> calls;

    int CountOf(const std::string& call) const;

    Vandrel::AdNetwork NetworkName() const override { return network; }
    void Initialize() override;
    bool IsSDKInitialized() const override { return sdkInitialized; }
    bool ShouldShowBanner() const override { return bannerWished; }
    bool IsBannerShowing() const override { return bannerShowing; }
    float GetBannerHeight() const override;
    void ShowBanner(bool collapsible) override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool WillInterstitialBeShown() const override;
    bool IsInterstitialAdLoaded() const override;
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    bool IsRewardedAdLoaded() const override;
    void ShowRewarded() override { calls.push_back("ShowRewarded"); }
    Vandrel::AdsSystemEvents StaticEvents() const override;
    bool IsRewardedInterstitialAdLoaded() const override;
    void ShowRewardedInterstitial() override { calls.push_back("ShowRewardedInterstitial"); }
    bool IsAppOpenAdLoaded() const override;
    void ShowAppOpenAd() override;
    std::function<void()> onShowAppOpenAd;   // what the "network" does when asked
    void SetAppPausedInternally() override { calls.push_back("SetAppPausedInternally"); }

    // Queries are const; they are recorded all the same.
    mutable std::vector<std::string> queries;

private:
    bool Answer(const char* query) const;   // records the query and gives `answer`
};
