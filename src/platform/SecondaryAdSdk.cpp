/*
 * Simulates the second ad SDK as a set of static calls that record themselves on a simulated
 * network and answer later through shared events. A load draws its outcome at once, and the result
 * handler updates the shared state before it raises the event. A show uses up the ready flag and
 * plays a list of steps, each translated into this SDK's events. Banners differ: they appear by
 * themselves once loaded, and a generation counter tells a current result from a stale one.
 * Network, state and events live in heap objects reached through accessors, and ResetNetwork
 * renews all three together.
 */
#include "platform/SecondaryAdSdk.h"

#include "engine/Engine.h"
#include "platform/AdNetworkConfig.h"

#include <memory>

namespace platform::secondary {

namespace {

// What the SDK keeps between calls.
struct State {
    std::map<std::string, std::string> metaData;
    bool consent = false;
    // Set by a load result and cleared as soon as a show starts, as is the rewarded flag below.
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    bool bannerVisible = false;
    bool bannerLoading = false;
    int bannerGeneration = 0;   // bumped by every banner load and destroy
    BannerSize bannerSize = BannerSize::BANNER;
    bool bannerTop = false;
};

// Never destroyed: back ends and views that go at program exit may still reach it.
std::unique_ptr<SimulatedAdNetwork>& NetworkSlot() {
    static auto* network = new std::unique_ptr<SimulatedAdNetwork>();
    return *network;
}

// Allocated once and never freed, so code that runs during program exit can still use it.
State& St() {
    static auto* state = new State();
    return *state;
}

// The address of the static serves as a unique key for this SDK's banner on the simulated screen;
// its value is not used.
const void* BannerOwner() {
    static int owner;
    return &owner;
}

// The revenue is the network's configured paid value, whichever unit is named.
ImpressionData Impression(const char* unit, SimulatedAdNetwork& network) {
    ImpressionData data;
    data.adUnit = unit;
    data.revenue = network.settings().paidValue;
    return data;
}

// Compares the screen height in density-independent pixels with 720. 1600 pixels at 320 dpi are
// 800 and count as large; 1280 pixels at 320 dpi are 640 and don't. A dpi of zero or less is taken
// as 160, which also avoids dividing by zero.
bool LargeScreen() {
    const auto& e = eng::Engine::Get();
    const float dpi = e.screenDpi > 0 ? e.screenDpi : 160.0f;
    return e.screenHeight / (dpi / 160.0f) >= 720.0f;
}

// The events of one show, as this SDK reports them.
void DeliverShowStep(SimulatedAdNetwork& network, bool rewarded, const ShowStep& step) {
    Events& ev = Sdk::events();
    const std::string name = rewarded ? "Rewarded" : "Interstitial";
    // Recorded before any handler runs, so the entry precedes whatever the handlers record
    // themselves.
    network.Record("event " + name + "." + ShowStepName(step.kind), step.error);
    switch (step.kind) {
        case ShowStep::Kind::Opened:
            if (rewarded) {
                ev.RewardedOnAdOpened.Invoke();
                // The shown ad is used up: the SDK reports the rewarded ad unavailable.
                network.Record("event Rewarded.Unavailable");
                ev.RewardedOnAdUnavailable.Invoke();
            } else {
                ev.InterstitialOnAdOpened.Invoke();
            }
            break;
        case ShowStep::Kind::Impression:
            // The interstitial reports a successful show at the impression, not at opening. For a
            // rewarded ad this step raises no event.
            if (!rewarded) ev.InterstitialOnAdShowSucceeded.Invoke();
            break;
        case ShowStep::Kind::Paid: {
            const ImpressionData data = Impression(rewarded ? "rewarded_video" : "interstitial", network);
            ev.OnImpressionDataReady.Invoke(data);
            break;
        }
        // Both kinds of click end in the same event; only the recorded step name tells them apart.
        case ShowStep::Kind::Clicked:
        case ShowStep::Kind::ClickedLeavingApp:
            if (rewarded) ev.RewardedOnAdClicked.Invoke();
            else ev.InterstitialOnAdClicked.Invoke();
            break;
        case ShowStep::Kind::Reward:
            // A reward step in an interstitial's script is recorded but raises no event.
            if (rewarded) ev.RewardedOnAdRewarded.Invoke();
            break;
        case ShowStep::Kind::Closed:
            if (rewarded) ev.RewardedOnAdClosed.Invoke();
            else ev.InterstitialOnAdClosed.Invoke();
            break;
        case ShowStep::Kind::FailedToShow: {
            const SdkError error{509, step.error};
            if (rewarded) ev.RewardedOnAdShowFailed.Invoke(error);
            else ev.InterstitialOnAdShowFailed.Invoke(error);
            break;
        }
    }
}

// Plays one show for either format. The flag is bound by reference, so clearing it below changes
// the shared state.
void StartShow(bool rewarded) {
    SimulatedAdNetwork& network = Network();
    const SimAdFormat format = rewarded ? SimAdFormat::Rewarded : SimAdFormat::Interstitial;
    bool& ready = rewarded ? St().rewardedAvailable : St().interstitialReady;
    std::vector<ShowStep> steps;
    // Without a ready ad the show still goes through PlayShow, as a single failure step, so the
    // caller learns of it by event like any other show failure. No show script is requested in
    // that case.
    if (!ready) {
        steps = {ShowStep{ShowStep::Kind::FailedToShow, 0, rewarded ? "No ads to show" : "Interstitial not ready"}};
    } else {
        steps = network.NextShowScript(format);
        // Cleared before the steps play, so a second show fails unless another load has succeeded
        // in between.
        ready = false;
    }
    network.PlayShow(format, std::move(steps),
                     [&network, rewarded](const ShowStep& step) { DeliverShowStep(network, rewarded, step); });
}

// A full-screen load: the outcome is drawn now and reported after the latency.
void StartLoad(bool rewarded) {
    SimulatedAdNetwork& network = Network();
    const SimAdFormat format = rewarded ? SimAdFormat::Rewarded : SimAdFormat::Interstitial;
    const LoadOutcome outcome = network.NextLoadOutcome(format);
    // The outcome is captured by value because this function has returned by the time a delayed
    // result is delivered.
    auto deliver = [&network, rewarded, outcome] {
        Events& ev = Sdk::events();
        // A load without fill also clears readiness left by an earlier load. The rewarded event
        // carries no error, so the error text appears only in the network's record; the
        // interstitial event passes it on.
        if (outcome.kind == LoadOutcome::Kind::NoFill) {
            if (rewarded) {
                network.Record("event Rewarded.Unavailable", outcome.error);
                St().rewardedAvailable = false;
                ev.RewardedOnAdUnavailable.Invoke();
            } else {
                network.Record("event Interstitial.LoadFailed", outcome.error);
                St().interstitialReady = false;
                const SdkError error{509, outcome.error};
                ev.InterstitialOnAdLoadFailed.Invoke(error);
            }
            return;
        }
        // The flag is set before the event is raised, so a handler that checks readiness or shows
        // the ad at once finds it ready.
        if (rewarded) {
            network.Record("event Rewarded.Available");
            St().rewardedAvailable = true;
            ev.RewardedOnAdAvailable.Invoke();
        } else {
            network.Record("event Interstitial.Ready");
            St().interstitialReady = true;
            ev.InterstitialOnAdReady.Invoke();
        }
    };
    network.DeliverLoadResult(outcome, deliver);
}

}  // namespace

// Gives the banner height in density-independent pixels; only SMART depends on the screen, with 90
// on a large one and 50 otherwise.
int BannerHeightDp(BannerSize size, bool largeScreen) {
    switch (size) {
        case BannerSize::BANNER: return 50;
        case BannerSize::LARGE: return 90;
        case BannerSize::RECTANGLE: return 250;
        case BannerSize::SMART: return largeScreen ? 90 : 50;
    }
    // Reached only with a value outside the enumerators.
    return 50;
}

// Removes the owner from each event by name. An event added to Events needs a line here and in
// ListenerCount, or its handlers stay subscribed after their owner has asked to leave.
void Events::UnsubscribeAll(const void* owner) {
    OnInitCompleted.Unsubscribe(owner);
    OnInitFailed.Unsubscribe(owner);
    OnImpressionDataReady.Unsubscribe(owner);
    BannerOnAdLoaded.Unsubscribe(owner);
    BannerOnAdLoadFailed.Unsubscribe(owner);
    BannerOnAdClicked.Unsubscribe(owner);
    BannerOnAdScreenPresented.Unsubscribe(owner);
    BannerOnAdScreenDismissed.Unsubscribe(owner);
    BannerOnAdLeftApplication.Unsubscribe(owner);
    InterstitialOnAdReady.Unsubscribe(owner);
    InterstitialOnAdLoadFailed.Unsubscribe(owner);
    InterstitialOnAdOpened.Unsubscribe(owner);
    InterstitialOnAdClicked.Unsubscribe(owner);
    InterstitialOnAdShowSucceeded.Unsubscribe(owner);
    InterstitialOnAdShowFailed.Unsubscribe(owner);
    InterstitialOnAdClosed.Unsubscribe(owner);
    RewardedOnAdOpened.Unsubscribe(owner);
    RewardedOnAdClosed.Unsubscribe(owner);
    RewardedOnAdAvailable.Unsubscribe(owner);
    RewardedOnAdUnavailable.Unsubscribe(owner);
    RewardedOnAdShowFailed.Unsubscribe(owner);
    RewardedOnAdRewarded.Unsubscribe(owner);
    RewardedOnAdClicked.Unsubscribe(owner);
}

// Counts events that have listeners, not the listeners themselves: two owners on one event add 1,
// while one owner on three events adds 3.
int Events::ListenerCount() const {
    int n = 0;
    auto count = [&n](const auto& e) { n += e.HasListeners() ? 1 : 0; };
    count(OnInitCompleted);
    count(OnInitFailed);
    count(OnImpressionDataReady);
    count(BannerOnAdLoaded);
    count(BannerOnAdLoadFailed);
    count(BannerOnAdClicked);
    count(BannerOnAdScreenPresented);
    count(BannerOnAdScreenDismissed);
    count(BannerOnAdLeftApplication);
    count(InterstitialOnAdReady);
    count(InterstitialOnAdLoadFailed);
    count(InterstitialOnAdOpened);
    count(InterstitialOnAdClicked);
    count(InterstitialOnAdShowSucceeded);
    count(InterstitialOnAdShowFailed);
    count(InterstitialOnAdClosed);
    count(RewardedOnAdOpened);
    count(RewardedOnAdClosed);
    count(RewardedOnAdAvailable);
    count(RewardedOnAdUnavailable);
    count(RewardedOnAdShowFailed);
    count(RewardedOnAdRewarded);
    count(RewardedOnAdClicked);
    return n;
}

Events& Sdk::events() {
    static auto* events = new Events();   // never destroyed, like the network
    return *events;
}

SimulatedAdNetwork& Network() {
    auto& slot = NetworkSlot();
    // Created on first use from the secondary part of the configuration, unless ResetNetwork has
    // already filled the slot.
    if (!slot) slot = std::make_unique<SimulatedAdNetwork>("secondary", LoadAdNetworkConfig().secondary);
    return *slot;
}

// The old network is destroyed here, so references obtained from Network() before this call must
// not be used afterwards. Subscriptions are dropped as well; listeners have to subscribe again.
SimulatedAdNetwork& ResetNetwork(const SimulatedNetworkSettings& settings) {
    NetworkSlot() = std::make_unique<SimulatedAdNetwork>("secondary", settings);
    St() = State{};
    Events& ev = Sdk::events();
    ev = Events{};
    return *NetworkSlot();
}

void Sdk::SetMetaData(const std::string& key, const std::string& value) {
    Network().Record("SetMetaData", key + "=" + value);
    St().metaData[key] = value;
}

void Sdk::SetConsent(bool consent) {
    Network().Record("SetConsent", consent ? "true" : "false");
    St().consent = consent;
}

void Sdk::Init(const std::string& appKey) {
    SimulatedAdNetwork& network = Network();
    network.Record("Init", appKey);
    // Completion is reported only after the configured latency, so handlers subscribed right after
    // Init returns can still receive it.
    network.After(network.settings().initLatency, [&network] {
        network.Record("event InitCompleted");
        events().OnInitCompleted.Invoke();
    });
}

std::string Sdk::PluginVersion() { return "8.1.0-simulated"; }

void Sdk::ValidateIntegration() { Network().Record("ValidateIntegration"); }

void Sdk::LoadInterstitial() {
    Network().Record("LoadInterstitial");
    StartLoad(false);
}

bool Sdk::IsInterstitialReady() { return St().interstitialReady; }

void Sdk::ShowInterstitial() {
    Network().Record("ShowInterstitial");
    StartShow(false);
}

void Sdk::LoadRewardedVideo() {
    Network().Record("LoadRewardedVideo");
    StartLoad(true);
}

bool Sdk::IsRewardedVideoAvailable() { return St().rewardedAvailable; }

void Sdk::ShowRewardedVideo() {
    Network().Record("ShowRewardedVideo");
    StartShow(true);
}

void Sdk::LoadBanner(BannerSize size, BannerPosition position) {
    SimulatedAdNetwork& network = Network();
    network.Record("LoadBanner", "size=" + std::to_string(static_cast<int>(size)) +
                                     " position=" + std::to_string(static_cast<int>(position)));
    State& st = St();
    // Numbers this load so that its result can be matched later. With two loads in a row, numbered
    // 1 and 2, the first result finds the counter at 2 and is dropped.
    const int generation = ++st.bannerGeneration;
    st.bannerSize = size;
    st.bannerTop = position == BannerPosition::TOP;
    st.bannerLoading = true;
    const LoadOutcome outcome = network.NextLoadOutcome(SimAdFormat::Banner);
    auto deliver = [&network, generation, outcome] {
        State& s = St();
        // An outcome marked evenIfDestroyed passes this check although its banner is gone or
        // replaced, which lets callers meet a late result.
        if (generation != s.bannerGeneration && !outcome.evenIfDestroyed) {
            network.Record("dropped Banner.Load result", "banner destroyed or replaced");
            return;
        }
        Events& ev = events();
        s.bannerLoading = false;
        if (outcome.kind == LoadOutcome::Kind::NoFill) {
            network.Record("event Banner.LoadFailed", outcome.error);
            const SdkError error{606, outcome.error};
            ev.BannerOnAdLoadFailed.Invoke(error);
            return;
        }
        network.Record("event Banner.Loaded");
        // A late result that was let through still raises its events below, but must not mark a
        // banner visible or place one on the screen.
        if (generation == s.bannerGeneration) {
            // The SDK shows a banner as soon as it loads.
            s.bannerVisible = true;
            if (SimulatedAdScreen* screen = network.screen()) {
                const float dpi = eng::Engine::Get().screenDpi;
                // Converts the height to whole pixels, dropping the fraction: 50 at 320 dpi gives
                // 100, and 50 at 420 dpi gives 131.
                screen->SetBanner(BannerOwner(), static_cast<int>(BannerHeightDp(s.bannerSize, LargeScreen()) * dpi / 160.0f),
                                  s.bannerTop);
            }
        }
        ev.BannerOnAdLoaded.Invoke();
        // Impression data follows the loaded event directly, because this SDK has no separate show
        // call for banners.
        const ImpressionData data = Impression("banner", network);
        ev.OnImpressionDataReady.Invoke(data);
    };
    network.DeliverLoadResult(outcome, deliver);
}

void Sdk::DestroyBanner() {
    SimulatedAdNetwork& network = Network();
    network.Record("DestroyBanner");
    State& st = St();
    // Makes a load still under way stale, so its result is dropped on arrival unless it is marked
    // evenIfDestroyed.
    ++st.bannerGeneration;
    st.bannerVisible = false;
    st.bannerLoading = false;
    // Uses the same key as the load, with height 0, so that the screen no longer holds a size for
    // this banner.
    if (SimulatedAdScreen* screen = network.screen()) screen->SetBanner(BannerOwner(), 0, false);
}

bool Sdk::IsBannerVisible() { return St().bannerVisible; }

void Sdk::SimulateBannerClick() {
    if (!St().bannerVisible) return;
    SimulatedAdNetwork& network = Network();
    network.After(0, [&network] {
        // Checked again because the banner may have been destroyed between the tap and this
        // delayed step.
        if (!St().bannerVisible) return;
        network.Record("event Banner.Clicked");
        events().BannerOnAdClicked.Invoke();
        network.Record("event Banner.LeftApplication");
        // Follows each click, even if the click handler has just destroyed the banner.
        events().BannerOnAdLeftApplication.Invoke();
    });
}

// Refers to the live map, so later SetMetaData calls and a network reset show through it; copy it
// to keep a snapshot.
const std::map<std::string, std::string>& Sdk::MetaData() { return St().metaData; }
bool Sdk::Consent() { return St().consent; }

}  // namespace platform::secondary
