/*
 * Plays the part of an ad SDK on top of a SimulatedAdNetwork, without showing real advertisements.
 * A load records itself, draws its outcome at once and leaves the network to run the delivery
 * later; a show plays a list of steps in the same way, and Deliver passes the results to the
 * caller's handlers. Network creates the shared network on first use and ResetNetwork replaces it.
 * Ads and banners keep a raw pointer to their network together with a token, and test the token
 * before using the pointer. Delayed results likewise check that their ad or view still exists.
 */
#include "platform/PrimaryAdSdk.h"

#include "engine/Engine.h"
#include "platform/AdNetworkConfig.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace platform::primary {

namespace {

// Never destroyed: back ends and views that go at program exit may still reach it.
std::unique_ptr<SimulatedAdNetwork>& NetworkSlot() {
    static auto* network = new std::unique_ptr<SimulatedAdNetwork>();
    return *network;
}

// Shared by the whole process; ResetNetwork puts it back to its defaults.
RequestConfiguration& GlobalConfiguration() {
    static RequestConfiguration configuration;
    return configuration;
}

// Hands a result to the caller's handler as the real SDK does: on a thread of its own when
// the network says so (joined at once, so runs stay deterministic), else on the main thread.
void Deliver(SimulatedAdNetwork& network, std::function<void()> call) {
    // A handler that was never set arrives as an empty function and is skipped here. Callers that
    // wrap a handler in a lambda must test it themselves, because the lambda is never empty.
    if (!call) return;
    if (network.settings().callbacksOnWorkerThread) {
        std::thread worker(std::move(call));
        // The calling thread waits here until the handler returns, so a handler must not itself
        // wait for work on that thread.
        worker.join();
    } else {
        call();
    }
}

// Declared ahead because LoadDetail uses it before its definition.
std::string ExtrasText(const AdRequest& request);

// An ad-unit id and the request's extras, as the network records a load.
std::string LoadDetail(const std::string& adUnitId, const AdRequest& request, const std::string& more = {}) {
    // The text in more brings its own leading space. For the id "unit", more " orientation=1" and
    // one extra a=1, the result is "unit orientation=1 a=1".
    std::string text = adUnitId + more;
    const std::string extras = ExtrasText(request);
    if (!extras.empty()) text += " " + extras;
    return text;
}

std::string ExtrasText(const AdRequest& request) {
    std::string text;
    // Pairs are joined by commas without a trailing one: a=1 and b=2 give "a=1,b=2".
    for (const auto& [key, value] : request.extras) {
        if (!text.empty()) text += ",";
        text += key + "=" + value;
    }
    return text;
}

// Starts a full-screen load: the outcome is drawn now, the result arrives after the latency.
template <class Ad, class Callback>
void LoadFullScreen(SimAdFormat format, const std::string& className, const std::string& adUnitId,
                    const std::string& detail, Callback callback) {
    // Common path of the four full-screen formats, which differ only in the ad type, the names and
    // the detail text. The lambda copies everything it needs except the network, because the
    // caller's arguments are gone by the time it runs.
    SimulatedAdNetwork& network = Network();
    network.Record(className + ".Load", detail);
    const LoadOutcome outcome = network.NextLoadOutcome(format);
    auto deliverOnce = [&network, format, className, adUnitId, outcome, callback] {
        if (outcome.kind == LoadOutcome::Kind::NoFill) {
            network.Record("event " + className + ".LoadFailed", outcome.error);
            const LoadAdError error{3, outcome.error};
            Deliver(network, [callback, error] { callback(nullptr, error); });
            return;
        }
        // The ad is made only when a successful result is delivered, so a load without fill adds
        // nothing to the created count. The callback must keep the pointer: if it does not, the ad
        // goes when this delivery ends and, unless Destroy was called, is noted as leaked.
        auto ad = std::make_shared<Ad>(network, format, adUnitId);
        network.Record("event " + className + ".Loaded", adUnitId);
        Deliver(network, [callback, ad]() mutable { callback(std::move(ad), std::nullopt); });
    };
    network.DeliverLoadResult(outcome, deliverOnce);
}

// One dp is one pixel at 160 dpi, so 50 dp become 100 pixels at 320 dpi and 75 at 240.
int DpToPixels(int dp) {
    const float dpi = eng::Engine::Get().screenDpi;
    return static_cast<int>(std::lround(dp * (dpi / 160.0f)));
}

}  // namespace

// The configuration is loaded only while the slot is empty, so a ResetNetwork call made first
// keeps it from being read here.
SimulatedAdNetwork& Network() {
    auto& slot = NetworkSlot();
    if (!slot) slot = std::make_unique<SimulatedAdNetwork>("primary", LoadAdNetworkConfig().primary);
    return *slot;
}

// The assignment destroys the previous network, so references obtained from Network earlier must
// not be used afterwards. Ads and banners made on the old one find their token expired and leave
// the new network's counts alone.
SimulatedAdNetwork& ResetNetwork(const SimulatedNetworkSettings& settings) {
    NetworkSlot() = std::make_unique<SimulatedAdNetwork>("primary", settings);
    GlobalConfiguration() = {};
    return *NetworkSlot();
}

// Handlers may be called on a worker thread, depending on the network settings; this brings their
// work back to the main thread.
void RunOnMainThread(std::function<void()> action) { eng::Engine::Get().Post(std::move(action)); }

// ---- global operations ------------------------------------------------------------------

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    GlobalConfiguration() = configuration;
    Network().Record("MobileAds.SetRequestConfiguration",
                     "tagForChildDirectedTreatment=" +
                         std::to_string(static_cast<int>(configuration.tagForChildDirectedTreatment)));
}

RequestConfiguration MobileAds::GetRequestConfiguration() { return GlobalConfiguration(); }

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    Network().Record("MobileAds.SetiOSAppPauseOnBackground", pause ? "true" : "false");
}

// Each call records itself and completes separately after the latency. The completion is recorded
// even without a handler, which is why onComplete is tested only inside the delivered lambda.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    SimulatedAdNetwork& network = Network();
    network.Record("MobileAds.Initialize");
    network.After(network.settings().initLatency, [&network, onComplete] {
        network.Record("event MobileAds.InitializationComplete");
        Deliver(network, [onComplete] {
            if (onComplete) onComplete(InitializationStatus{});
        });
    });
}

std::string MobileAds::GetVersion() { return "9.2.0-simulated"; }

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int widthDp) {
    // FullWidth stands for the screen width converted to dp, with the fraction dropped: 1080
    // pixels at 420 dpi are 1080 / 2.625, so 411 dp. An unknown dpi of 0 would divide by zero, so
    // 320 dp is used instead.
    if (widthDp == FullWidth) {
        const float dpi = eng::Engine::Get().screenDpi;
        widthDp = dpi > 0 ? static_cast<int>(eng::Engine::Get().screenWidth / (dpi / 160.0f)) : 320;
    }
    // Widths from 728 dp get 90, from 468 to 727 get 60, and narrower ones 50; the 411 dp above
    // gives 50.
    const int height = widthDp >= 728 ? 90 : (widthDp >= 468 ? 60 : 50);
    return {widthDp, height, Type::AnchoredAdaptive};
}

// ---- full-screen advertisements --------------------------------------------------------

FullScreenAd::FullScreenAd(SimulatedAdNetwork& network, SimAdFormat format, std::string adUnitId)
    : networkAlive_(network.aliveToken()), network_(&network), format_(format), adUnitId_(std::move(adUnitId)) {
    network_->NoteAdCreated();
}

// While the network lives, every ad counted as created ends as either destroyed or leaked, never
// both. The token is tested first because network_ would dangle once the network was replaced.
FullScreenAd::~FullScreenAd() {
    if (!destroyed_ && networkAlive_.lock()) network_->NoteAdLeaked();
}

// An ad can be shown once; shown_ stays set even when the show fails.
bool FullScreenAd::CanShowAd() const { return !shown_ && !destroyed_; }

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    // Set before the token test, so the ad counts as destroyed even if its network is gone. A
    // second call does nothing.
    destroyed_ = true;
    if (!networkAlive_.lock()) return;
    network_->NoteAdDestroyed();
    network_->Record(std::string(SimAdFormatName(format_)) + ".Destroy", adUnitId_);
}

void FullScreenAd::StartShow(std::function<void(const Reward&)> onReward) {
    if (!networkAlive_.lock()) return;
    SimulatedAdNetwork& network = *network_;
    const std::string name = SimAdFormatName(format_);
    network.Record(name + ".Show", adUnitId_);
    std::vector<ShowStep> steps;
    // An ad already shown gets a script of one failing step, so its failure handler is told. For a
    // destroyed ad the step is only recorded as dropped. shown_ is set after this test, or the
    // first show would fail too.
    if (!CanShowAd())
        steps = {ShowStep{ShowStep::Kind::FailedToShow, 0, "The ad has already been shown or destroyed"}};
    else
        steps = network.NextShowScript(format_);
    shown_ = true;
    std::weak_ptr<bool> adAlive = alive_;
    const double paid = network.settings().paidValue;
    network.PlayShow(format_, std::move(steps), [this, adAlive, &network, name, onReward, paid](const ShowStep& step) {
        // The order matters: destroyed_ belongs to the ad and may be read only once adAlive proves
        // that the ad exists. The test is repeated for each step, as a handler may destroy the ad
        // between two of them.
        if (!adAlive.lock() || destroyed_) {
            network.Record("dropped " + name + "." + ShowStepName(step.kind), "ad destroyed");
            return;
        }
        network.Record("event " + name + "." + ShowStepName(step.kind), step.error);
        // A copy, so that a handler which replaces the handlers or destroys the ad does not remove
        // the function being run.
        const FullScreenContentHandlers h = handlers;
        switch (step.kind) {
            case ShowStep::Kind::Opened: Deliver(network, h.OnAdFullScreenContentOpened); break;
            case ShowStep::Kind::Impression: Deliver(network, h.OnAdImpressionRecorded); break;
            case ShowStep::Kind::Paid: {
                AdValue value;
                // Millionths of the currency unit: 0.0125 becomes 12500. Rounding matters because
                // a decimal fraction times 1e6 may land just below the whole number.
                value.valueMicros = static_cast<std::int64_t>(std::llround(paid * 1e6));
                if (h.OnAdPaid) Deliver(network, [h, value] { h.OnAdPaid(value); });
                break;
            }
            case ShowStep::Kind::Clicked:
            case ShowStep::Kind::ClickedLeavingApp: Deliver(network, h.OnAdClicked); break;
            case ShowStep::Kind::Reward:
                // The reward goes to the callback given to this show, not to one of the ad's
                // handlers.
                if (onReward) Deliver(network, [onReward] { onReward(Reward{}); });
                break;
            case ShowStep::Kind::Closed: Deliver(network, h.OnAdFullScreenContentClosed); break;
            case ShowStep::Kind::FailedToShow: {
                const AdError error{1, step.error};
                if (h.OnAdFullScreenContentFailed) Deliver(network, [h, error] { h.OnAdFullScreenContentFailed(error); });
                break;
            }
        }
    });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<InterstitialAd>(SimAdFormat::Interstitial, "InterstitialAd", adUnitId,
                                   LoadDetail(adUnitId, request), std::move(callback));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<RewardedAd>(SimAdFormat::Rewarded, "RewardedAd", adUnitId, LoadDetail(adUnitId, request),
                               std::move(callback));
}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<RewardedInterstitialAd>(SimAdFormat::RewardedInterstitial, "RewardedInterstitialAd", adUnitId,
                                           LoadDetail(adUnitId, request), std::move(callback));
}

// The orientation has no effect on the load; it appears only in the recorded detail.
void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback) {
    LoadFullScreen<AppOpenAd>(SimAdFormat::AppOpen, "AppOpenAd", adUnitId,
                              LoadDetail(adUnitId, request, " orientation=" + std::to_string(static_cast<int>(orientation))),
                              std::move(callback));
}

// ---- banner view ---------------------------------------------------------------------------

// What a pending result of a banner view needs: the view while it exists.
struct BannerView::Shared {
    // Set to null by the view's destructor, which is how a delayed result learns that the view has
    // gone.
    BannerView* view = nullptr;
    SimulatedAdNetwork* network = nullptr;
    std::weak_ptr<bool> networkAlive;
};

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : shared_(std::make_shared<Shared>()), adUnitId_(adUnitId), size_(size), position_(position) {
    SimulatedAdNetwork& network = Network();
    shared_->view = this;
    shared_->network = &network;
    shared_->networkAlive = network.aliveToken();
    network.NoteAdCreated();
    network.Record("BannerView.Create", adUnitId + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                            (size.type == AdSize::Type::AnchoredAdaptive ? " adaptive" : "") +
                                            " position=" + std::to_string(static_cast<int>(position)));
}

BannerView::~BannerView() {
    // Done before the token test, so that pending results see the view as gone whatever the state
    // of the network.
    shared_->view = nullptr;
    if (!shared_->networkAlive.lock()) return;
    if (!destroyed_) shared_->network->NoteAdLeaked();
    if (SimulatedAdScreen* screen = shared_->network->screen()) screen->SetBanner(this, 0, false);
}

void BannerView::LoadAd(const AdRequest& request) {
    if (!shared_->networkAlive.lock()) return;
    SimulatedAdNetwork& network = *shared_->network;
    network.Record("BannerView.LoadAd", ExtrasText(request));
    // A load on a destroyed view is still recorded, but draws no outcome and calls no handler.
    if (destroyed_) return;
    const LoadOutcome outcome = network.NextLoadOutcome(SimAdFormat::Banner);
    // The handlers as they are now: a result that comes after the view is gone still reaches them.
    std::shared_ptr<Shared> shared = shared_;
    auto onLoaded = OnBannerAdLoaded;
    auto onFailed = OnBannerAdLoadFailed;
    auto deliverOnce = [shared, outcome, onLoaded, onFailed] {
        BannerView* view = shared->view;
        SimulatedAdNetwork& net = *shared->network;
        const bool gone = !view || view->destroyed_;
        // Normally a late result is dropped here. With evenIfDestroyed it goes on to the copied
        // handlers, and loaded_ is then left alone because the view may no longer exist.
        if (gone && !outcome.evenIfDestroyed) {
            net.Record("dropped Banner.Load result", "view destroyed");
            return;
        }
        if (outcome.kind == LoadOutcome::Kind::NoFill) {
            net.Record("event Banner.LoadFailed", outcome.error);
            const LoadAdError error{3, outcome.error};
            if (onFailed) Deliver(net, [onFailed, error] { onFailed(error); });
            return;
        }
        if (!gone) view->loaded_ = true;
        net.Record("event Banner.Loaded");
        Deliver(net, onLoaded);
    };
    network.DeliverLoadResult(outcome, deliverOnce);
}

void BannerView::Show() {
    if (!shared_->networkAlive.lock()) return;
    SimulatedAdNetwork& network = *shared_->network;
    network.Record("BannerView.Show");
    // A repeated Show is recorded but must not schedule a second impression and payment.
    if (destroyed_ || visible_) return;
    visible_ = true;
    if (SimulatedAdScreen* screen = network.screen())
        screen->SetBanner(this, static_cast<int>(GetHeightInPixels()), position_ == AdPosition::Top ||
                                                                          position_ == AdPosition::TopLeft ||
                                                                          position_ == AdPosition::TopRight);
    // The load result must have arrived before Show for an impression to follow.
    if (!loaded_) return;
    // A shown banner records an impression and reports its revenue a moment later.
    std::shared_ptr<Shared> shared = shared_;
    const double paid = network.settings().paidValue;
    network.After(network.settings().showStepLatency, [shared, paid] {
        BannerView* view = shared->view;
        // The state is checked again after the latency: a banner hidden or destroyed by then
        // reports neither impression nor revenue.
        if (!view || view->destroyed_ || !view->visible_) return;
        SimulatedAdNetwork& net = *shared->network;
        net.Record("event Banner.Impression");
        Deliver(net, view->OnAdImpressionRecorded);
        AdValue value;
        value.valueMicros = static_cast<std::int64_t>(std::llround(paid * 1e6));
        net.Record("event Banner.Paid");
        auto handler = view->OnAdPaid;
        if (handler) Deliver(net, [handler, value] { handler(value); });
    });
}

// loaded_ is kept, so a later Show needs no new load and reports another impression.
void BannerView::Hide() {
    if (!shared_->networkAlive.lock()) return;
    shared_->network->Record("BannerView.Hide");
    visible_ = false;
    if (SimulatedAdScreen* screen = shared_->network->screen()) screen->SetBanner(this, 0, false);
}

// Takes the banner off the screen and marks it, so that the destructor does not note a leak and
// pending results are dropped unless their outcome says otherwise.
void BannerView::Destroy() {
    if (destroyed_ || !shared_->networkAlive.lock()) return;
    destroyed_ = true;
    visible_ = false;
    shared_->network->Record("BannerView.Destroy", adUnitId_);
    shared_->network->NoteAdDestroyed();
    if (SimulatedAdScreen* screen = shared_->network->screen()) screen->SetBanner(this, 0, false);
}

float BannerView::GetHeightInPixels() const { return static_cast<float>(DpToPixels(size_.height)); }

void BannerView::SimulateClick() {
    if (!shared_->networkAlive.lock() || destroyed_ || !visible_) return;
    std::shared_ptr<Shared> shared = shared_;
    // The click goes through the network's schedule like other events, so the view is looked up
    // again when it runs. Visibility is tested only at the call.
    shared_->network->After(0, [shared] {
        BannerView* view = shared->view;
        if (!view || view->destroyed_) return;
        shared->network->Record("event Banner.Clicked");
        Deliver(*shared->network, view->OnAdClicked);
    });
}

}  // namespace platform::primary
