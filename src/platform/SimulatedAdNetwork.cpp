/*
 * Decides in advance how simulated loads and shows end, then plays the result back through engine
 * timers. Outcomes and show scripts come from one queue per ad format, or from the seeded
 * generator and the default script once that queue is empty. DeliverLoadResult and PlayShow both
 * reach the scheduler through After, which drops work once the network's alive token has expired.
 * The steps of a show share one ShowRun, so scripted steps and taps on the screen's panel pass
 * through the same ordering rules in DeliverStep.
 */
#include "platform/SimulatedAdNetwork.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <chrono>

namespace platform {

const char* SimAdFormatName(SimAdFormat format) {
    switch (format) {
        case SimAdFormat::Banner: return "Banner";
        case SimAdFormat::Interstitial: return "Interstitial";
        case SimAdFormat::Rewarded: return "Rewarded";
        case SimAdFormat::RewardedInterstitial: return "RewardedInterstitial";
        case SimAdFormat::AppOpen: return "AppOpen";
    }
    // Reached only by a value outside the enum.
    return "?";
}

const char* ShowStepName(ShowStep::Kind kind) {
    switch (kind) {
        case ShowStep::Kind::Opened: return "Opened";
        case ShowStep::Kind::Impression: return "Impression";
        case ShowStep::Kind::Paid: return "Paid";
        case ShowStep::Kind::Clicked: return "Clicked";
        case ShowStep::Kind::ClickedLeavingApp: return "ClickedLeavingApp";
        case ShowStep::Kind::Reward: return "Reward";
        case ShowStep::Kind::Closed: return "Closed";
        case ShowStep::Kind::FailedToShow: return "FailedToShow";
    }
    return "?";
}

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, SimulatedNetworkSettings settings)
    : name_(std::move(name)), settings_(settings) {
    // A seed of 0 is replaced by the clock's low 32 bits with the lowest bit set, so the stored
    // seed is never 0. Configuring the logged seed later repeats the same draws.
    if (settings_.seed == 0)
        settings_.seed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()) | 1u;
    rng_ = 0x9E3779B97F4A7C15ull ^ settings_.seed;
    // Draws lie in [0, 1) and are compared with a strict less-than, so a rate of 0 never fills and
    // a rate of 1 always does.
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    eng::LogInfo("Simulated ad network " + name_ + ": seed " + std::to_string(settings_.seed) + ", fill rate " +
                 std::to_string(settings_.fillRate));
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Appends to what is already queued, so repeated calls add up. The format's enum value is the
// array index, so the values must stay within 0 to kSimAdFormatCount - 1.
void SimulatedAdNetwork::ScriptLoads(SimAdFormat format, std::vector<LoadOutcome> outcomes) {
    auto& q = loadScripts_[static_cast<int>(format)];
    for (auto& o : outcomes) q.push_back(std::move(o));
}

// One call queues one whole show, however many steps it has.
void SimulatedAdNetwork::ScriptShow(SimAdFormat format, std::vector<ShowStep> steps) {
    showScripts_[static_cast<int>(format)].push_back(std::move(steps));
}

// Affects future loads and shows only; timers already scheduled still run.
void SimulatedAdNetwork::ClearScripts() {
    for (auto& q : loadScripts_) q.clear();
    for (auto& q : showScripts_) q.clear();
}

double SimulatedAdNetwork::NextUniform() {
    // splitmix64: the same sequence for a seed everywhere, independent of the game's generator.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
    // result is (2^53 - 1) / 2^53, just below 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

LoadOutcome SimulatedAdNetwork::NextLoadOutcome(SimAdFormat format) {
    auto& q = loadScripts_[static_cast<int>(format)];
    if (!q.empty()) {
        LoadOutcome o = std::move(q.front());
        q.pop_front();
        return o;
    }
    // Only an unscripted load draws here, so adding a scripted outcome shifts the random sequence
    // for the loads after it.
    return NextUniform() < settings_.fillRate ? LoadOutcome::Filled() : LoadOutcome::NoFilled("No fill");
}

std::vector<ShowStep> SimulatedAdNetwork::NextShowScript(SimAdFormat format) {
    auto& q = showScripts_[static_cast<int>(format)];
    if (!q.empty()) {
        std::vector<ShowStep> steps = std::move(q.front());
        q.pop_front();
        return steps;
    }
    // Waiting for the player needs a screen: without a panel nobody could add the Closed step, and
    // the show would never end.
    return DefaultShowScript(format, settings_, settings_.waitForPlayer && screen_ != nullptr);
}

// The outcome's own latency uses no random number. Otherwise one is drawn: with 1.0 s latency and
// 0.5 s jitter, a draw of 0.4 gives 1.2 s.
double SimulatedAdNetwork::LoadLatency(const LoadOutcome& outcome) {
    if (outcome.latencySeconds) return std::max(0.0, *outcome.latencySeconds);
    return std::max(0.0, settings_.loadLatency + settings_.loadLatencyJitter * NextUniform());
}

void SimulatedAdNetwork::After(double seconds, std::function<void()> work) {
    std::weak_ptr<bool> alive = alive_;
    // A delayed call is due no earlier than the next frame's timer step, so nothing runs
    // inside the call that scheduled it.
    eng::Engine::Get().scheduler().AddDelayedCall(
        eng::Handle{}, eng::SecondsToMicros(std::max(0.0, seconds)), [alive, work = std::move(work)] {
            // The token is tested before the work runs, which is what lets callers capture the
            // network as a plain pointer or reference.
            if (alive.lock()) work();
        });
}

void SimulatedAdNetwork::DeliverLoadResult(const LoadOutcome& outcome, const std::function<void()>& deliver) {
    if (outcome.kind == LoadOutcome::Kind::Never) return;
    // Drawn once and used for both deliveries: a duplicate with 1.2 s latency and 0.1 s show steps
    // arrives at 1.2 s and 1.3 s.
    const double latency = LoadLatency(outcome);
    After(latency, deliver);
    if (outcome.kind == LoadOutcome::Kind::Duplicate) After(latency + settings_.showStepLatency, deliver);
}

void SimulatedAdNetwork::Record(std::string call, std::string detail) {
    auto& clock = eng::Engine::Get().clock();
    calls_.push_back(AdCallRecord{clock.gameTime(), clock.frameCount(), std::move(call), std::move(detail)});
    // The listener gets a reference into calls_, which a further Record or ClearCalls may
    // invalidate.
    if (recordListener) recordListener(calls_.back());
}

// Matches the whole call text exactly, ignores the detail, and counts only since the last
// ClearCalls.
int SimulatedAdNetwork::CountCalls(const std::string& call) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const AdCallRecord& r) { return r.call == call; }));
}

// The pause travels as a posted input event, so it reaches the game through the engine's input
// path like any other.
void SimulatedAdNetwork::RaiseAppPause(bool paused) {
    Record(paused ? "app paused" : "app resumed");
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::Pause;
    e.flag = paused;
    eng::Engine::Get().PostInput(e);
}

namespace {

// One show in progress: which steps have happened, so buttons and late steps stay in order.
struct ShowRun {
    SimAdFormat format;
    bool opened = false;
    bool finished = false;   // closed or failed
    std::function<void(const ShowStep&)> deliver;
};

// Applies one step to the show's state, then passes it on. After the first Closed or FailedToShow
// everything later is dropped, so if Close and Click are both tapped before either step runs, only
// the close is delivered.
void DeliverStep(SimulatedAdNetwork& network, const std::shared_ptr<ShowRun>& run, const ShowStep& step) {
    if (run->finished) return;
    switch (step.kind) {
        case ShowStep::Kind::Opened:
            run->opened = true;
            network.RaiseAppPause(true);
            break;
        case ShowStep::Kind::Closed:
        case ShowStep::Kind::FailedToShow:
            run->finished = true;
            if (network.screen()) network.screen()->CloseFullScreen();
            // A failure before the ad opened raised no pause, so it must raise no resume either.
            if (run->opened) network.RaiseAppPause(false);
            break;
        case ShowStep::Kind::ClickedLeavingApp:
            // An ad that never opened full screen has not paused the app, so leaving it posts a
            // pause and resume pair. During an open show the app is already paused, and a resume
            // here would come too early.
            if (!run->opened) {
                network.RaiseAppPause(true);
                network.RaiseAppPause(false);
            }
            break;
        default: break;
    }
    run->deliver(step);
    if (step.kind == ShowStep::Kind::Opened && network.screen()) {
        // The window's panel: its buttons add steps to this show, which it keeps while open.
        auto add = [&network, run](ShowStep::Kind kind) {
            // Even with no delay the step goes through a timer. A Closed step makes the screen
            // discard the panel and its callbacks, which must not happen while one of those
            // callbacks is still running.
            network.After(0, [&network, run, kind] { DeliverStep(network, run, ShowStep{kind, 0, {}}); });
        };
        SimulatedAdScreen::FullScreen panel;
        panel.title = std::string(SimAdFormatName(run->format)) + " advertisement (" + network.name() + ")";
        panel.rewarded = run->format == SimAdFormat::Rewarded || run->format == SimAdFormat::RewardedInterstitial;
        panel.onClose = [add] { add(ShowStep::Kind::Closed); };
        panel.onClick = [add] { add(ShowStep::Kind::Clicked); };
        panel.onReward = [add] { add(ShowStep::Kind::Reward); };
        network.screen()->OpenFullScreen(std::move(panel));
    }
}

}  // namespace

// Schedules all steps at once, at summed delays: 0.1, 0.1, 0.1 and 3.0 run at 0.1, 0.2, 0.3 and
// 3.3 s. Negative delays count as zero. The timers share ownership of the run, so it outlives this
// call.
void SimulatedAdNetwork::PlayShow(SimAdFormat format, std::vector<ShowStep> steps,
                                  std::function<void(const ShowStep&)> deliver) {
    auto run = std::make_shared<ShowRun>();
    run->format = format;
    run->deliver = std::move(deliver);
    double at = 0;
    for (const ShowStep& step : steps) {
        at += std::max(0.0, step.delaySeconds);
        After(at, [this, run, step] { DeliverStep(*this, run, step); });
    }
}

std::vector<ShowStep> DefaultShowScript(SimAdFormat format, const SimulatedNetworkSettings& settings, bool waitForPlayer) {
    const double d = settings.showStepLatency;
    std::vector<ShowStep> steps{{ShowStep::Kind::Opened, d, {}},
                                {ShowStep::Kind::Impression, d, {}},
                                {ShowStep::Kind::Paid, d, {}}};
    if (waitForPlayer) return steps;
    const bool rewarded = format == SimAdFormat::Rewarded || format == SimAdFormat::RewardedInterstitial;
    if (rewarded) steps.push_back({ShowStep::Kind::Reward, settings.showDuration, {}});
    // For rewarded formats the show duration passes before the reward, and the close follows one
    // step later. With the default settings the reward comes at 3.3 s and the close at 3.4 s;
    // other formats close at 3.3 s.
    steps.push_back({ShowStep::Kind::Closed, rewarded ? d : settings.showDuration, {}});
    return steps;
}

}  // namespace platform
