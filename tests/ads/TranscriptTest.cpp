// One scripted session per back end, recorded as a single transcript of SDK calls ("sdk"),
// back-end log lines ("log") and back-end events ("event") in the order they happened, and
// checked line by line against the order the back ends are built to follow.
#include "BackEndFixture.h"

#include <iostream>

namespace {

// A test calls Record, then PlaySession, then ExpectTranscript. SDK calls, log lines and events
// all append to the same vector, so the comparison covers their order relative to each other and
// not just within each kind.
class TranscriptTest : public BackEndFixture {
protected:
    // Works for either back end because both offer static events under the same names. It has to
    // run before the launch, or the lines of initialization would be lost. The network passed in
    // must belong to Backend.
    template <class Backend>
    void Record(platform::SimulatedAdNetwork& network) {
        network.recordListener = [this](const platform::AdCallRecord& r) {
            // rfind with position 0 tests for a prefix. What the network reports is left out,
            // since the back end's own log lines already show when each report was handled.
            if (r.call.rfind("event ", 0) == 0 || r.call.rfind("app ", 0) == 0) return;   // the SDK's side
            // The detail is added only when there is one, giving "sdk InterstitialAd.Load
            // inter-normal" but plain "sdk BannerView.LoadAd" with no trailing space.
            transcript.push_back("sdk " + r.call + (r.detail.empty() ? "" : " " + r.detail));
        };
        Backend::OnLogSent.Subscribe(this, [this](const std::string& text, Vandrel::AdLogContext context) {
            transcript.push_back("log " + std::string(Vandrel::ToString(context)) + " " + text);
        });
        // Builds a listener that appends a fixed line. It keeps the pointer to the name, which
        // stays valid after Record returns because only string literals are passed.
        auto named = [this](const char* name) { return [this, name] { transcript.push_back(std::string("event ") + name); }; };
        Backend::OnSDKInitialized.Subscribe(this, named("OnSDKInitialized"));
        Backend::OnBannerLoaded.Subscribe(this, named("OnBannerLoaded"));
        Backend::OnBannerShown.Subscribe(this, named("OnBannerShown"));
        Backend::OnInterstitialLoaded.Subscribe(this, named("OnInterstitialLoaded"));
        Backend::OnInterstitialClosed.Subscribe(this, named("OnInterstitialClosed"));
        Backend::OnAdStateChanged.Subscribe(this, [this](Vandrel::AdFormat f, bool loaded) {
            transcript.push_back("event OnAdStateChanged " + std::string(Vandrel::ToString(f)) + (loaded ? " true" : " false"));
        });
        // The numbers are requests, fills and no-fills, so "1/1/0" is one request that was filled.
        Backend::OnMetricsUpdated.Subscribe(this, [this](Vandrel::AdFormat f, int r, int fill, int no) {
            transcript.push_back("event OnMetricsUpdated " + std::string(Vandrel::ToString(f)) + " " + std::to_string(r) +
                                 "/" + std::to_string(fill) + "/" + std::to_string(no));
        });
        // The events are static and outlive the test, while their listeners hold this; left
        // subscribed, they would write to a destroyed fixture in the next test.
        unsubscribe = [this, &network] {
            network.recordListener = nullptr;
            // These five can share a loop because they have the same event type; the ones that
            // carry arguments are removed one by one.
            for (auto* e : {&Backend::OnSDKInitialized, &Backend::OnBannerLoaded, &Backend::OnBannerShown,
                            &Backend::OnInterstitialLoaded, &Backend::OnInterstitialClosed})
                e->Unsubscribe(this);
            Backend::OnLogSent.Unsubscribe(this);
            Backend::OnAdStateChanged.Unsubscribe(this);
            Backend::OnMetricsUpdated.Unsubscribe(this);
        };
    }

    void TearDown() override {
        // Empty when Record never ran. It goes before the base TearDown, so nothing that teardown
        // does reaches the transcript.
        if (unsubscribe) unsubscribe();
        BackEndFixture::TearDown();
    }

    // The session: the banner is wished before the SDK starts, an interstitial loads and is
    // shown to its close, and the banner is removed.
    void PlaySession(const std::string& country) {
        // The delay leaves time to wish the banner before the SDK has started, which is what
        // produces "Show banner cancelled" in both transcripts.
        primary->settings().initLatency = 5;
        secondary->settings().initLatency = 5;
        SetDevice(country, 4096);
        // Starting in the normal phase makes the primary back end use the "-normal" ids; the
        // "-high" ones must never show up. Ids for both back ends are set, so one session serves
        // both. The rewarded and app-open formats stay off and appear only in the initial state
        // lines.
        LaunchAt(hz, kNormalPhase, [](AdsManager& m) {
            m.m_useBanner = true;
            m.m_useInterstitial = true;
            m.m_androidBannerID = {"banner-high", "banner-normal"};
            m.m_androidInterstitialID = {"inter-high", "inter-normal"};
            m.m_androidLevelPlayAppKey = "app-key";
        });
        WaitForRemote();
        Manager().ShowBanner(false);
        auto started = [] { return AdsManager::Instance->m_adsSystem->IsSDKInitialized(); };
        // A failed ASSERT leaves only this method, not the test, so ExpectTranscript still runs
        // and shows how far the session got.
        ASSERT_TRUE(StepUntil(started, 10));
        ASSERT_TRUE(StepUntil([] { return AdsManager::Instance->IsInterstitialAdLoaded(); }, 5));
        ASSERT_TRUE(StepUntil([] { return AdsManager::Instance->IsBannerShowing(); }, 5));
        Manager().ShowInterstitialAd();
        // The ad already stops being loaded when it opens, so that condition alone would end the
        // wait before the close. The close event must have been recorded too.
        ASSERT_TRUE(StepUntil([&] { return !AdsManager::Instance->m_adsSystem->IsInterstitialAdLoaded() &&
                                           std::count(transcript.begin(), transcript.end(), "event OnInterstitialClosed"); },
                              10));
        // Lets the primary back end's follow-up request be recorded before the banner goes. It is
        // short enough that the answer to that request is not part of the transcript.
        StepFor(0.5f);
        Manager().DestroyBanner();
    }

    void ExpectTranscript(const std::vector<std::string>& expected) {
        EXPECT_EQ(transcript, expected);
        // Prints the whole transcript in the quoted, comma-ended form of the lists below, so an
        // intended change of order can be compared or copied.
        if (transcript != expected)
            for (const auto& line : transcript) std::cout << "    \"" << line << "\",\n";
    }

    std::vector<std::string> transcript;
    std::function<void()> unsubscribe;
};

TEST_F(TranscriptTest, PrimaryBackEndSession) {
    Record<Vandrel::AdmobAdsSystem>(*primary);
    PlaySession("US");
    // "Banner ENABLED" appears twice: once for the player's early wish, and again when the SDK
    // starts and the wish is served, even before OnSDKInitialized is raised. The interstitial is
    // requested only after the banner has loaded. After the close, the shown ad is destroyed
    // before the next Load, and the count reaches 2/1/0.
    ExpectTranscript({
        "sdk MobileAds.SetRequestConfiguration tagForChildDirectedTreatment=-1",
        "sdk MobileAds.SetiOSAppPauseOnBackground true",
        "event OnAdStateChanged BANNER false",
        "event OnAdStateChanged INTERSTITIAL false",
        "event OnAdStateChanged REWARDED false",
        "event OnAdStateChanged REWARDED_INTERSTITIAL false",
        "event OnAdStateChanged APP_OPEN_AD false",
        "log GENERAL Initializing Admob SDK...",
        "sdk MobileAds.Initialize",
        "log BANNER Banner ENABLED",
        "log BANNER SDK not initialized. Show banner cancelled",
        "log GENERAL [OnAdmobInitializedEvent]: version 9.2.0-simulated",
        "log BANNER Banner ENABLED",
        "log BANNER Requesting banner...",
        "log BANNER NORMAL_CPM",
        "sdk BannerView.Create banner-normal 2133x90 adaptive position=1",
        "log BANNER banner-normal",
        "sdk BannerView.LoadAd",
        "event OnMetricsUpdated BANNER 1/0/0",
        "event OnSDKInitialized",
        "log BANNER [Banner.OnLoadedEvent]",
        "event OnMetricsUpdated BANNER 1/1/0",
        "event OnAdStateChanged BANNER true",
        "event OnBannerLoaded",
        "log BANNER Banner is loaded -> Showing loaded banner...",
        "sdk BannerView.Show",
        "event OnBannerShown",
        "log INTERSTITIAL Requesting interstitial...",
        "log INTERSTITIAL NORMAL_CPM",
        "sdk InterstitialAd.Load inter-normal",
        "event OnMetricsUpdated INTERSTITIAL 1/0/0",
        "log BANNER [Banner.OnImpressionEvent]",
        "log BANNER [Banner.OnPaidEvent]",
        "log INTERSTITIAL [Interstitial.OnLoadedEvent]",
        "event OnAdStateChanged INTERSTITIAL true",
        "event OnInterstitialLoaded",
        "event OnMetricsUpdated INTERSTITIAL 1/1/0",
        "log INTERSTITIAL Interstitial is loaded -> Showing interstitial...",
        "sdk Interstitial.Show inter-normal",
        "log INTERSTITIAL [Interstitial.OnOpeningEvent]",
        "event OnAdStateChanged INTERSTITIAL false",
        "log INTERSTITIAL [Interstitial.OnDidRecordImpressionEvent]",
        "log INTERSTITIAL [Interstitial.OnPaidEvent]",
        "log INTERSTITIAL [Interstitial.OnClosedEvent]",
        "event OnInterstitialClosed",
        "log INTERSTITIAL Requesting interstitial...",
        "sdk Interstitial.Destroy inter-normal",
        "log INTERSTITIAL NORMAL_CPM",
        "sdk InterstitialAd.Load inter-normal",
        "event OnMetricsUpdated INTERSTITIAL 2/1/0",
        "log BANNER Banner DISABLED",
        "event OnAdStateChanged BANNER false",
        "log BANNER Banner destroyed",
        "sdk BannerView.Destroy banner-normal",
    });
}

TEST_F(TranscriptTest, SecondaryBackEndSession) {
    Record<Vandrel::LevelPlayAdsSystem>(*secondary);
    PlaySession("RU");
    // Differs from the primary session in ways that matter: metrics are raised before the load
    // call and not after it, the banner appears without a separate show call, and no new
    // interstitial request follows the close within the half second. Load calls carry no ad unit
    // id.
    ExpectTranscript({
        "sdk SetMetaData is_child_directed=false",
        "sdk SetConsent true",
        "event OnAdStateChanged BANNER false",
        "event OnAdStateChanged INTERSTITIAL false",
        "event OnAdStateChanged REWARDED false",
        "event OnAdStateChanged REWARDED_INTERSTITIAL false",
        "event OnAdStateChanged APP_OPEN_AD false",
        "log GENERAL Initializing LevelPlay SDK...",
        "sdk Init app-key",
        "log BANNER Banner ENABLED",
        "log BANNER SDK not initialized. Show banner cancelled",
        "log GENERAL [OnLevelPlayInitializedEvent]: version 8.1.0-simulated",
        "log BANNER Banner ENABLED",
        "log BANNER Requesting banner...",
        "event OnMetricsUpdated BANNER 1/0/0",
        "sdk LoadBanner size=3 position=2",
        "sdk ValidateIntegration",
        "event OnSDKInitialized",
        "log BANNER [Banner.OnLoadedEvent]",
        "event OnMetricsUpdated BANNER 1/1/0",
        "event OnAdStateChanged BANNER true",
        "event OnBannerLoaded",
        "event OnBannerShown",
        "log INTERSTITIAL Requesting interstitial...",
        "event OnMetricsUpdated INTERSTITIAL 1/0/0",
        "sdk LoadInterstitial",
        "log INTERSTITIAL [Interstitial.OnAdReadyEvent]",
        "event OnAdStateChanged INTERSTITIAL true",
        "event OnInterstitialLoaded",
        "event OnMetricsUpdated INTERSTITIAL 1/1/0",
        "log INTERSTITIAL Interstitial is loaded -> Showing interstitial...",
        "sdk ShowInterstitial",
        "log INTERSTITIAL [Interstitial.OnAdOpenedEvent]",
        "event OnAdStateChanged INTERSTITIAL false",
        "log INTERSTITIAL [Interstitial.OnAdShowSucceededEvent]",
        "log INTERSTITIAL [Interstitial.OnClosedEvent]",
        "event OnInterstitialClosed",
        "log BANNER Banner DISABLED",
        "event OnAdStateChanged BANNER false",
        "log BANNER Banner destroyed",
        "sdk DestroyBanner",
    });
}

}  // namespace
