#pragma once
// A headless run of the ads manager on a services object (with its FirebaseManager) in a
// fresh data folder: a fixed device, scripted remote configuration, and the recording
// back end in place of the ad networks. Time is virtual; every run is a new process start.
#include "RecordingAdsSystem.h"
#include "ads/AdsManager.h"
#include "ads/AdsSystemFactory.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/headless/HeadlessRunner.h"
#include "platform/AdDevice.h"
#include "platform/Analytics.h"
#include "platform/RemoteConfig.h"
#include "shell/FirebaseManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AdsFixture : public ::testing::Test {
protected:
    using AdsManager = Vandrel::AdsManager;

    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "ostrane-ads-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dataDir = templ;
        eng::SetDataDirOverride(dataDir);
        eng::ReopenPrefsForTests();
        SetDevice("US", 4096);
        Vandrel::SetAdsSystemMakerForTests([this](Vandrel::Region region, eng::GameObject& owner) -> Vandrel::IAdsSystem* {
            regionsAsked.push_back(region);
            if (!makeBackend) return nullptr;
            backend = owner.AddComponent<RecordingAdsSystem>();
            backend->network = region == Vandrel::Region::RUSSIA ? Vandrel::AdNetwork::LEVELPLAY : Vandrel::AdNetwork::ADMOB;
            if (onBackendMade) onBackendMade(*backend);
            return backend;
        });
    }

    void TearDown() override {
        runner.reset();
        { eng::HeadlessRunner cleanup; }
        FirebaseManager::SetServicesForTests(std::nullopt);
        Vandrel::SetAdsSystemMakerForTests(std::nullopt);
        RecordingAdsSystem::ClearEvents();
        eng::SetDeviceOverrideForTests(std::nullopt);
        eng::ReopenPrefsForTests();
        eng::SetDataDirOverride({});
        std::filesystem::remove_all(dataDir);
    }

    static void SetDevice(const std::string& country, int memoryMB) {
        eng::DeviceInfo info;
        info.country = country;
        info.systemMemoryMB = memoryMB;
        eng::SetDeviceOverrideForTests(info);
    }

    void WriteAdDeviceFile(const nlohmann::json& settings) const {
        std::ofstream(dataDir / platform::AdDevice::kDataFileName) << settings.dump();
    }

    static platform::ScriptedFetch Fetch(platform::FetchStatus status, std::optional<std::string> adSettings) {
        platform::ScriptedFetch fetch;
        fetch.info.lastFetchStatus = status;
        if (adSettings) fetch.values[AdsManager::REMOTE_CONFIG_JSON_NAME] = *adSettings;
        return fetch;
    }

    // A new run: the services object with FirebaseManager and the manager, set up by
    // `configure` before its first frame. The remote fetch succeeds with `adSettings`
    // (nullopt: no such value) unless `remoteFails`.
    void Launch(std::optional<std::string> adSettings = std::nullopt, bool remoteFails = false,
                const std::function<void(AdsManager&)>& configure = {}, const std::function<void()>& moreScene = {}) {
        runner.reset();
        backend = nullptr;
        runner = std::make_unique<eng::HeadlessRunner>(1280, 720, 60, 99);
        eng::ReopenPrefsForTests();
        analytics = std::make_shared<platform::InMemoryAnalytics>();
        remote = std::make_shared<platform::RemoteConfig>(eng::AssetsDir() / FirebaseManager::kRemoteAssetFile, dataDir);
        remote->ScriptNextFetch(Fetch(remoteFails ? platform::FetchStatus::Failure : platform::FetchStatus::Success,
                                      std::move(adSettings)));
        FirebaseManager::SetServicesForTests(FirebaseManager::Services{analytics, remote});
        runner->BuildScene([&] {
            eng::GameObject* services = eng::GameObject::Create("Services");
            eng::DontDestroyOnLoad(services);   // as the game's services object
            services->AddComponent<FirebaseManager>();
            AdsManager* manager = services->AddComponent<AdsManager>();
            if (configure) configure(*manager);
            if (moreScene) moreScene();
        });
        runner->Step();
    }

    // Lets the worker threads answer, then steps until remote configuration is ready and
    // the manager has had its look (it looks once a second).
    void WaitForRemote() {
        auto ready = [] { return FirebaseManager::Instance && FirebaseManager::Instance->IsRemoteReady(); };
        for (int i = 0; i < 10 && !ready(); ++i) {
            analytics->JoinWorker();
            remote->JoinWorker();
            runner->Step();
        }
        ASSERT_TRUE(ready());
        runner->StepSeconds(1.0f);
        runner->Step();
    }

    // Steps until the manager's play time has grown by `seconds` from now (10 s steps).
    void Play(float seconds) { runner->StepSeconds(seconds); }

    AdsManager& Manager() const { return *AdsManager::Instance; }
    std::optional<Vandrel::AdPhase> Phase() const { return AdsManager::Instance->m_currentAdPhase; }
    static int StoredPlayTime() { return eng::Prefs().GetInt(AdsManager::PLAYED_TIME_PPKEY, -1); }
    int PlayTimeOnDisk() const { return eng::PlainPrefs(dataDir).GetInt(AdsManager::PLAYED_TIME_PPKEY, -1); }

    std::filesystem::path dataDir;
    std::unique_ptr<eng::HeadlessRunner> runner;
    std::shared_ptr<platform::InMemoryAnalytics> analytics;
    std::shared_ptr<platform::RemoteConfig> remote;
    bool makeBackend = true;
    RecordingAdsSystem* backend = nullptr;
    std::function<void(RecordingAdsSystem&)> onBackendMade;   // set up each new back end
    std::vector<Vandrel::Region> regionsAsked;
};
