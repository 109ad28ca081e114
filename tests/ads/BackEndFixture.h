#pragma once
// A headless run of the ads manager with the real back ends over the simulated ad networks:
// deterministic networks (every load fills after exactly 1 s unless a test scripts it), the
// formats a test switches on, and the back end's log lines and the networks' call records
// gathered for checks. Frames are 1/64 s of virtual time, so every game time and interval
// the back ends compare is exact in single precision.
#include "AdsFixture.h"
#include "ads/AdmobAdsSystem.h"
#include "ads/LevelPlayAdsSystem.h"
#include "platform/PrimaryAdSdk.h"
#include "platform/SecondaryAdSdk.h"

#include <algorithm>
#include <string>
#include <vector>

// Remote ad timing that starts a run in the last (normal) phase.
inline constexpr const char* kNormalPhase = R"({"TimeNoAds":0,"TimeHighCPM":0})";

class BackEndFixture : public AdsFixture {
protected:
    using AdFormat = Vandrel::AdFormat;
    using AdmobAdsSystem = Vandrel::AdmobAdsSystem;
    using LevelPlayAdsSystem = Vandrel::LevelPlayAdsSystem;
    using LoadOutcome = platform::LoadOutcome;
    using ShowStep = platform::ShowStep;
    using SimAdFormat = platform::SimAdFormat;

    void SetUp() override {
        AdsFixture::SetUp();
        Vandrel::SetAdsSystemMakerForTests(std::nullopt);   // the real back ends
        primary = &platform::primary::ResetNetwork(NetworkSettings());
        secondary = &platform::secondary::ResetNetwork(NetworkSettings());
        auto keep = [this](const std::string& text, Vandrel::AdLogContext) { lines.push_back(text); };
        AdmobAdsSystem::OnLogSent.Subscribe(this, keep);
        LevelPlayAdsSystem::OnLogSent.Subscribe(this, keep);
    }

    void TearDown() override {
        AdmobAdsSystem::OnLogSent.Unsubscribe(this);
        LevelPlayAdsSystem::OnLogSent.Unsubscribe(this);
        AdsFixture::TearDown();
    }

    static platform::SimulatedNetworkSettings NetworkSettings() {
        platform::SimulatedNetworkSettings s;
        s.fillRate = 1.0;
        s.initLatency = 0.5;
        s.loadLatency = 1.0;
        s.loadLatencyJitter = 0.0;
        s.showStepLatency = 0.1;
        s.showDuration = 2.0;
        s.callbacksOnWorkerThread = true;
        s.waitForPlayer = false;
        s.seed = 1;
        return s;
    }

    // The formats switched on, as the scene would set them.
    struct Formats {
        bool banner = false, interstitial = false, rewarded = false, rewardedInterstitial = false, appOpen = false;
    };

    // A run in the rest of the world (or Russia) whose ad phase comes from `adSettings`, up to
    // the frame on which the back end's SDK has started.
    void Start(Formats formats, const std::string& adSettings = kNormalPhase,
               const std::function<void(AdsManager&)>& configure = {}, const std::string& country = "US") {
        SetDevice(country, 4096);
        LaunchAt(hz, adSettings, [&](AdsManager& m) {
            m.m_useBanner = formats.banner;
            m.m_useInterstitial = formats.interstitial;
            m.m_useRewarded = formats.rewarded;
            m.m_useRewardedInterstitial = formats.rewardedInterstitial;
            m.m_useAppOpenAd = formats.appOpen;
            m.m_androidBannerID = {"banner-high", "banner-normal"};
            m.m_androidInterstitialID = {"inter-high", "inter-normal"};
            m.m_androidRewardedID = "rewarded";
            m.m_androidRewardedInterstitialID = "rewarded-inter";
            m.m_androidAppOpenAdID = "app-open";
            m.m_androidLevelPlayAppKey = " app-key ";
            if (configure) configure(m);
        });
        WaitForRemote();
        auto started = [] {
            auto* backend = AdsManager::Instance ? AdsManager::Instance->m_adsSystem.Get() : nullptr;
            return backend && backend->IsSDKInitialized();
        };
        ASSERT_TRUE(runner->RunUntil(started, 600));
    }

    // AdsFixture::Launch at another frame rate.
    void LaunchAt(int framesPerSecond, const std::string& adSettings, const std::function<void(AdsManager&)>& configure) {
        runner.reset();
        backend = nullptr;
        runner = std::make_unique<eng::HeadlessRunner>(1280, 720, framesPerSecond, 99);
        eng::ReopenPrefsForTests();
        analytics = std::make_shared<platform::InMemoryAnalytics>();
        remote = std::make_shared<platform::RemoteConfig>(eng::AssetsDir() / FirebaseManager::kRemoteAssetFile, dataDir);
        remote->ScriptNextFetch(Fetch(platform::FetchStatus::Success, adSettings));
        FirebaseManager::SetServicesForTests(FirebaseManager::Services{analytics, remote});
        runner->BuildScene([&] {
            eng::GameObject* services = eng::GameObject::Create("Services");
            services->AddComponent<FirebaseManager>();
            AdsManager* manager = services->AddComponent<AdsManager>();
            if (configure) configure(*manager);
        });
        runner->Step();
    }

    AdmobAdsSystem& Admob() const {
        auto* a = dynamic_cast<AdmobAdsSystem*>(Manager().m_adsSystem.Get());
        EXPECT_NE(a, nullptr);
        return *a;
    }
    LevelPlayAdsSystem& LevelPlay() const {
        auto* a = dynamic_cast<LevelPlayAdsSystem*>(Manager().m_adsSystem.Get());
        EXPECT_NE(a, nullptr);
        return *a;
    }

    // Steps until `done` holds (at most `seconds` of virtual time); true when it held.
    bool StepUntil(const std::function<bool()>& done, float seconds = 120) {
        return runner->RunUntil(done, static_cast<int>(seconds * static_cast<float>(hz)) + 1);
    }
    void StepFor(float seconds) { runner->StepSeconds(seconds); }

    static float Now() { return eng::Time::time(); }

    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    bool Logged(const std::string& line) const { return Count(line) > 0; }

    // The load calls of the primary network, in order.
    std::vector<platform::AdCallRecord> Calls(platform::SimulatedAdNetwork& network, const std::string& prefix) const {
        std::vector<platform::AdCallRecord> out;
        for (const auto& r : network.calls())
            if (r.call.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }

    int hz = 64;
    platform::SimulatedAdNetwork* primary = nullptr;
    platform::SimulatedAdNetwork* secondary = nullptr;
    std::vector<std::string> lines;
};
