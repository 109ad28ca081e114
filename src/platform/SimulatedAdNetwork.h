#pragma once
// The simulated ad network behind both ad SDKs of this machine: it decides how each load
// ends (a scripted outcome per format, else a fill drawn from its own seeded generator at
// the configured fill rate), how each show goes (a script of opened / impression / paid /
// clicked / reward / closed / failed-to-show steps), and when (configured latencies on the
// engine's game clock). It never delivers anything inside the call that caused it: every
// outcome runs from an engine timer on a later frame, and timers of a network that is gone
// are dropped. Every SDK call is recorded with its game time and frame.
#include "engine/Time.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The formats a simulated network serves (the same order in both SDKs).
enum class SimAdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, RewardedInterstitial = 3, AppOpen = 4 };
inline constexpr int kSimAdFormatCount = 5;
const char* SimAdFormatName(SimAdFormat format);

// How one load ends.
struct LoadOutcome {
    enum class Kind {
        Fill,          // an advertisement is delivered
        NoFill,        // a load error with `error` as its text
        Never,         // no result ever arrives
        Duplicate,     // the result (a fill) is delivered twice
    };
    Kind kind = Kind::Fill;
    std::string error = "No fill";
    std::optional<double> latencySeconds;   // overrides the configured load latency
    bool evenIfDestroyed = false;           // a banner destroyed while it loads still reports

    static LoadOutcome Filled() { return {}; }
    static LoadOutcome NoFilled(std::string text = "No fill") { return {Kind::NoFill, std::move(text), {}, false}; }
    static LoadOutcome NeverAnswers() { return {Kind::Never, {}, {}, false}; }
    static LoadOutcome Duplicated() { return {Kind::Duplicate, {}, {}, false}; }
    // The result arrives after the banner was destroyed (a fill, or a failure with a text).
    static LoadOutcome ReportsAfterDestroy(bool fill = true) {
        return {fill ? Kind::Fill : Kind::NoFill, fill ? "" : "No fill", {}, true};
    }
    LoadOutcome& After(double seconds) {
        latencySeconds = seconds;
        return *this;
    }
};

// One step of a show; each waits `delaySeconds` after the step before it.
struct ShowStep {
    enum class Kind { Opened, Impression, Paid, Clicked, ClickedLeavingApp, Reward, Closed, FailedToShow };
    Kind kind = Kind::Opened;
    double delaySeconds = 0.1;
    std::string error;   // FailedToShow only
};
const char* ShowStepName(ShowStep::Kind kind);

// The settings of one simulated network (assets/config/ad_networks.json, see AdNetworkConfig).
struct SimulatedNetworkSettings {
    double fillRate = 0.9;            // share of loads that fill, when no outcome is scripted
    double initLatency = 0.5;         // seconds from the SDK's start to its completion
    double loadLatency = 1.0;         // seconds from a load to its result
    double loadLatencyJitter = 0.5;   // plus a uniform share of this many seconds
    double showStepLatency = 0.1;     // seconds between the steps of the default show script
    double showDuration = 3.0;        // seconds a headless full-screen ad stays open before it closes
    double paidValue = 0.002;         // revenue reported per paid event, in currency units
    std::uint32_t seed = 0;           // the generator's seed, 0: from the clock (the one used is logged)
    bool callbacksOnWorkerThread = true;   // primary SDK: results arrive on a thread of their own
    bool waitForPlayer = true;        // in the window, full-screen ads stay open until the panel's Close
};

// One recorded SDK call or delivered event.
struct AdCallRecord {
    eng::Micros time = 0;       // game time
    std::int64_t frame = 0;
    std::string call;           // "InterstitialAd.Load", "event Interstitial.Opened", ...
    std::string detail;
};

// What the window draws for a simulated network: a banner strip and a full-screen panel.
class SimulatedAdScreen {
public:
    virtual ~SimulatedAdScreen() = default;
    // A banner strip of `heightPx` at the top or the bottom of the screen; 0 removes it.
    virtual void SetBanner(const void* owner, int heightPx, bool top) = 0;
    // A full-screen advertisement panel; the callbacks stay valid while it is open.
    struct FullScreen {
        std::string title;
        bool rewarded = false;
        std::function<void()> onClose, onClick, onReward;
    };
    virtual void OpenFullScreen(FullScreen panel) = 0;
    virtual void CloseFullScreen() = 0;
};

class SimulatedAdNetwork {
public:
    SimulatedAdNetwork(std::string name, SimulatedNetworkSettings settings);
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    const std::string& name() const { return name_; }
    SimulatedNetworkSettings& settings() { return settings_; }

    // Scripts: the next loads (or shows) of a format take these in order, then the defaults.
    void ScriptLoads(SimAdFormat format, std::vector<LoadOutcome> outcomes);
    void ScriptShow(SimAdFormat format, std::vector<ShowStep> steps);
    void ClearScripts();
    LoadOutcome NextLoadOutcome(SimAdFormat format);
    std::vector<ShowStep> NextShowScript(SimAdFormat format);
    // The configured load latency with its jitter, or the outcome's own.
    double LoadLatency(const LoadOutcome& outcome);

    // Runs `work` on the main thread after `seconds` of game time, never within this call;
    // dropped when this network is gone by then.
    void After(double seconds, std::function<void()> work);
    // Hands a load's result to `deliver` after the outcome's latency: twice, one show step
    // apart, for a duplicated result; never for a load that never answers.
    void DeliverLoadResult(const LoadOutcome& outcome, const std::function<void()>& deliver);

    // Plays a show script: each step after its delay goes to `deliver` (on the main thread).
    // An open raises the app's pause and the close (or a failure after the open) its resume;
    // in the window the panel opens with the ad and its buttons add Close, Click and Reward.
    void PlayShow(SimAdFormat format, std::vector<ShowStep> steps, std::function<void(const ShowStep&)> deliver);

    // Records a call or event at the current game time and frame.
    void Record(std::string call, std::string detail = {});
    // Tests: sees every record as it is made (inside the call that makes it).
    std::function<void(const AdCallRecord&)> recordListener;
    const std::vector<AdCallRecord>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    int CountCalls(const std::string& call) const;

    // A full-screen advertisement covers the app: the app is paused, and resumed when it closes.
    void RaiseAppPause(bool paused);

    // Ad objects: every object the SDK hands out counts as live until it is destroyed through
    // the SDK; one released without that is a leak.
    void NoteAdCreated() { ++liveAdObjects_; }
    void NoteAdDestroyed() { --liveAdObjects_; }
    void NoteAdLeaked() { ++leakedAdObjects_; --liveAdObjects_; }
    int liveAdObjects() const { return liveAdObjects_; }
    int leakedAdObjects() const { return leakedAdObjects_; }

    // The window's drawing of banners and panels (none headless).
    void SetScreen(SimulatedAdScreen* screen) { screen_ = screen; }
    SimulatedAdScreen* screen() const { return screen_; }

    // A shared flag that lives as long as this network: timers and callbacks test it.
    std::weak_ptr<bool> aliveToken() const { return alive_; }

    double NextUniform();   // [0, 1)

private:
    std::string name_;
    SimulatedNetworkSettings settings_;
    std::array<std::deque<LoadOutcome>, kSimAdFormatCount> loadScripts_;
    std::array<std::deque<std::vector<ShowStep>>, kSimAdFormatCount> showScripts_;
    std::vector<AdCallRecord> calls_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t rng_ = 0;
    int liveAdObjects_ = 0;
    int leakedAdObjects_ = 0;
    SimulatedAdScreen* screen_ = nullptr;
};

// The default show script of a format: opened, impression, paid, (reward), closed after
// the show duration; with `waitForPlayer` (the window's panel is up) it stops after paid and
// the panel's buttons go on.
std::vector<ShowStep> DefaultShowScript(SimAdFormat format, const SimulatedNetworkSettings& settings, bool waitForPlayer);

}  // namespace platform
