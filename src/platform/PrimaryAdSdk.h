#pragma once
// The primary ad-network SDK as the game uses it, over a simulated network: a global
// start-up and request configuration, one object per loaded full-screen advertisement
// (interstitial, rewarded, rewarded interstitial, app-open) handed to a load callback,
// ad-unit ids, requests with string extras, and banner views that show only when asked.
// Load results and ad events may arrive on a thread of the SDK (a setting of the network);
// callers re-post them to the main thread with RunOnMainThread. Nothing is delivered
// inside the call that caused it.
#include "platform/SimulatedAdNetwork.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The value of one paid event, passed on unchanged.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType precision = PrecisionType::Estimated;
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

namespace primary {

// A load error or a show error of the SDK.
struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};
using LoadAdError = AdError;

// The SDK's three-valued child-directed tag.
enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
};

// One ad request with its string extras.
struct AdRequest {
    std::map<std::string, std::string> extras;
    AdRequest& AddExtra(const std::string& key, const std::string& value) {
        extras[key] = value;
        return *this;
    }
};

// Where a banner view sits.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

// A banner size in density-independent pixels.
struct AdSize {
    enum class Type { Standard, AnchoredAdaptive };
    int width = 320;
    int height = 50;
    Type type = Type::Standard;
    static AdSize Banner() { return {320, 50, Type::Standard}; }
    static AdSize Leaderboard() { return {728, 90, Type::Standard}; }
    static constexpr int FullWidth = -1;
    // The anchored adaptive size for the current orientation at a width (FullWidth: the screen's).
    static AdSize CurrentOrientationAnchoredAdaptive(int widthDp);
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// Handlers an advertisement raises; each may run on a thread of the SDK.
struct FullScreenContentHandlers {
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;
};

// One loaded full-screen advertisement. It must be destroyed through Destroy(); one that is
// released without that counts as leaked on its network.
class FullScreenAd {
public:
    FullScreenAd(SimulatedAdNetwork& network, SimAdFormat format, std::string adUnitId);
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    FullScreenContentHandlers handlers;

    // False once shown or destroyed.
    bool CanShowAd() const;
    void Destroy();
    bool destroyed() const { return destroyed_; }
    const std::string& adUnitId() const { return adUnitId_; }
    SimAdFormat format() const { return format_; }

protected:
    void StartShow(std::function<void(const Reward&)> onReward);

private:
    std::weak_ptr<bool> networkAlive_;
    SimulatedAdNetwork* network_;
    SimAdFormat format_;
    std::string adUnitId_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class InterstitialAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show() { StartShow({}); }
};

class RewardedAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show(std::function<void(const Reward&)> onReward) { StartShow(std::move(onReward)); }
};

class RewardedInterstitialAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show(std::function<void(const Reward&)> onReward) { StartShow(std::move(onReward)); }
};

class AppOpenAd final : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);
    void Show() { StartShow({}); }
};

// A banner view: created with an id, a size and a position; it loads when asked and shows
// only when Show() is called. After Destroy() it reports nothing more (unless the network's
// script says a late result still comes).
class BannerView {
public:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdValue&)> OnAdPaid;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    bool destroyed() const { return destroyed_; }
    bool visible() const { return visible_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    float GetHeightInPixels() const;
    // Tests and the window: the player taps the shown banner.
    void SimulateClick();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool destroyed_ = false;
    bool visible_ = false;
    bool loaded_ = false;
};

// The SDK maker's published sample ad units, which always serve test advertisements.
namespace TestAdUnits {
inline constexpr const char* Banner = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* Interstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* Rewarded = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* RewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
inline constexpr const char* AppOpen = "ca-app-pub-3940256099942544/9257395921";
}  // namespace TestAdUnits

// The SDK's global operations.
class MobileAds {
public:
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    static void SetiOSAppPauseOnBackground(bool pause);
    struct InitializationStatus {};
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    static std::string GetVersion();
};

// Runs an action on the main thread during the next frame (from any thread).
void RunOnMainThread(std::function<void()> action);

// The network behind the SDK (created on first use with the configured settings).
SimulatedAdNetwork& Network();
// Replaces the network with a fresh one (tests, and the game when it reads its settings);
// everything still pending on the old one is dropped.
SimulatedAdNetwork& ResetNetwork(const SimulatedNetworkSettings& settings);

}  // namespace primary
}  // namespace platform
