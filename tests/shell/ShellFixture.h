#pragma once
// A headless app-shell run in a fresh data folder: fixed device language, recorded sound,
// in-memory analytics, scripted remote configuration and captured link opening.
#include "engine/Device.h"
#include "engine/OpenUrl.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/headless/HeadlessRunner.h"
#include "platform/Analytics.h"
#include "platform/EncryptedPrefs.h"
#include "platform/RemoteConfig.h"
#include "platform/StoreReview.h"
#include "scenes/ShellScenes.h"
#include "shell/AudioManager.h"
#include "shell/FirebaseManager.h"
#include "shell/GameManager.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "ostrane-shell-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dataDir = templ;
        eng::SetDataDirOverride(dataDir);
        eng::ReopenPrefsForTests();
        SetDeviceLanguage("en");
        AudioManager::SetDevice(&audio);
        eng::SetUrlOpenerForTests([this](const std::string& url) { openedUrls.push_back(url); });
        platform::StoreReview::SetScriptForTests(std::nullopt);
        NewServices();
    }

    void TearDown() override {
        runner.reset();
        eng::HeadlessRunner cleanup;   // destroys what the last run left
        FirebaseManager::SetServicesForTests(std::nullopt);
        AudioManager::SetDevice(nullptr);
        eng::SetUrlOpenerForTests({});
        eng::SetDeviceOverrideForTests(std::nullopt);
        platform::StoreReview::SetScriptForTests(std::nullopt);
        eng::ReopenPrefsForTests();
        eng::SetDataDirOverride({});
        std::filesystem::remove_all(dataDir);
    }

    static void SetDeviceLanguage(const std::string& language) {
        eng::DeviceInfo info;
        info.language = language;
        eng::SetDeviceOverrideForTests(info);
    }

    // Fresh analytics and remote configuration for the next services object.
    void NewServices(std::optional<platform::ScriptedFetch> fetch = SuccessWith({})) {
        analytics = std::make_shared<platform::InMemoryAnalytics>();
        remote = std::make_shared<platform::RemoteConfig>(eng::AssetsDir() / FirebaseManager::kRemoteAssetFile, dataDir);
        remote->ScriptNextFetch(std::move(fetch));
        FirebaseManager::SetServicesForTests(FirebaseManager::Services{analytics, remote});
    }

    static platform::ScriptedFetch SuccessWith(std::map<std::string, std::string> values) {
        platform::ScriptedFetch fetch;
        fetch.info.lastFetchStatus = platform::FetchStatus::Success;
        fetch.values = std::move(values);
        return fetch;
    }

    // A new run of the game (as a process start would be), beginning in the splash scene.
    void Launch() {
        runner.reset();
        runner = std::make_unique<eng::HeadlessRunner>(1280, 720, 60, 777);
        eng::ReopenPrefsForTests();
        // Only the shell's scenes, whatever an earlier test in this process registered.
        eng::SceneManager::ClearRegistry();
        eng::SceneManager::Register(scenes::kSplashScene, [] { scenes::BuildSplashScene(); });
        eng::SceneManager::Register(scenes::kMenuScene, [] { scenes::BuildMenuScene(); });
        runner->LoadScene(scenes::kSplashScene);
        runner->Step();
    }

    // Lets the worker threads of the analytics check and the fetch finish, then steps
    // until the service (and remote configuration) report ready.
    void WaitForServices(bool remoteToo = true) {
        auto ready = [&] {
            FirebaseManager* f = FirebaseManager::Instance.Get();
            return f && f->IsReady() && (!remoteToo || f->IsRemoteReady());
        };
        for (int i = 0; i < 10 && !ready(); ++i) {
            analytics->JoinWorker();
            remote->JoinWorker();
            runner->Step();
        }
        ASSERT_TRUE(ready());
        runner->Step(2);
    }

    void JoinWorkers() {
        analytics->JoinWorker();
        remote->JoinWorker();
        if (GameManager::Instance && GameManager::Instance->imageCache()) GameManager::Instance->imageCache()->JoinAll();
    }

    std::vector<platform::AnalyticsEvent> EventsNamed(const std::string& name) const {
        std::vector<platform::AnalyticsEvent> out;
        for (auto& e : analytics->Events())
            if (e.name == name) out.push_back(e);
        return out;
    }

    int PlaysOf(const std::string& clip) const {
        int n = 0;
        for (const auto& r : audio.Records())
            if (r.call == eng::AudioCall::PlayVoice && r.clip == clip) ++n;
        return n;
    }

    std::filesystem::path dataDir;
    eng::RecordingAudioDevice audio;
    std::shared_ptr<platform::InMemoryAnalytics> analytics;
    std::shared_ptr<platform::RemoteConfig> remote;
    std::vector<std::string> openedUrls;
    std::unique_ptr<eng::HeadlessRunner> runner;
};
