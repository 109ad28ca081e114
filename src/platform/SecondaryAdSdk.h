#pragma once
// The secondary ad-network SDK (a mediation SDK) as the game uses it, over a simulated
// network: one application key, metadata and consent, global ready/available queries for
// the interstitial and the rewarded ad, a banner that the SDK shows as soon as it loads,
// and class-wide events delivered on the main thread, never inside the call that caused
// them. Listeners subscribe under an owner and leave by owner.
#include "engine/Event.h"
#include "platform/SimulatedAdNetwork.h"

#include <map>
#include <string>

namespace platform {

// The revenue record of one impression, passed on unchanged.
struct ImpressionData {
    std::string adUnit;           // "banner", "interstitial", "rewarded_video"
    std::string adNetwork = "simulated";
    double revenue = 0;
    std::string precision = "ESTIMATED";
};

namespace secondary {

// An error record of the SDK.
struct SdkError {
    int code = 0;
    std::string description;
    int getCode() const { return code; }
    const std::string& getDescription() const { return description; }
    std::string ToString() const { return "code: " + std::to_string(code) + " description: " + description; }
};

// Banner sizes and positions as the SDK names them.
enum class BannerSize { BANNER = 0, LARGE = 1, RECTANGLE = 2, SMART = 3 };
enum class BannerPosition { TOP = 1, BOTTOM = 2 };
// The SDK's height of a banner size in dp (SMART: 90 on a large screen, else 50).
int BannerHeightDp(BannerSize size, bool largeScreen);

// The SDK's class-wide events.
struct Events {
    eng::Event<> OnInitCompleted;
    eng::Event<const SdkError&> OnInitFailed;
    eng::Event<const ImpressionData&> OnImpressionDataReady;

    eng::Event<> BannerOnAdLoaded;
    eng::Event<const SdkError&> BannerOnAdLoadFailed;
    eng::Event<> BannerOnAdClicked;
    eng::Event<> BannerOnAdScreenPresented;
    eng::Event<> BannerOnAdScreenDismissed;
    eng::Event<> BannerOnAdLeftApplication;

    eng::Event<> InterstitialOnAdReady;
    eng::Event<const SdkError&> InterstitialOnAdLoadFailed;
    eng::Event<> InterstitialOnAdOpened;
    eng::Event<> InterstitialOnAdClicked;
    eng::Event<> InterstitialOnAdShowSucceeded;
    eng::Event<const SdkError&> InterstitialOnAdShowFailed;
    eng::Event<> InterstitialOnAdClosed;

    eng::Event<> RewardedOnAdOpened;
    eng::Event<> RewardedOnAdClosed;
    eng::Event<> RewardedOnAdAvailable;
    eng::Event<> RewardedOnAdUnavailable;
    eng::Event<const SdkError&> RewardedOnAdShowFailed;
    eng::Event<> RewardedOnAdRewarded;
    eng::Event<> RewardedOnAdClicked;

    // Removes every listener subscribed under `owner`.
    void UnsubscribeAll(const void* owner);
    // Listeners still subscribed (tests look for leftovers).
    int ListenerCount() const;
};

class Sdk {
public:
    static Events& events();

    static void SetMetaData(const std::string& key, const std::string& value);
    static void SetConsent(bool consent);
    static void Init(const std::string& appKey);
    static std::string PluginVersion();
    static void ValidateIntegration();

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();

    static void LoadRewardedVideo();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();

    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DestroyBanner();
    static bool IsBannerVisible();
    // Tests and the window: the player taps the shown banner.
    static void SimulateBannerClick();

    // What the SDK was told (tests).
    static const std::map<std::string, std::string>& MetaData();
    static bool Consent();
};

// The network behind the SDK (created on first use with the configured settings).
SimulatedAdNetwork& Network();
// A fresh network and SDK state; pending results of the old one are dropped and every
// listener is removed.
SimulatedAdNetwork& ResetNetwork(const SimulatedNetworkSettings& settings);

}  // namespace secondary
}  // namespace platform
