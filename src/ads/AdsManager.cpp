/*
 * Runs the ads of a session behind one façade. A start-up routine finds the region, creates the
 * matching back end, connects its events to the manager's own, waits for the remote timing values,
 * chooses the ad phase from the stored play time and only then starts the back end's SDK. Outside
 * Russia a timer counts play time and moves the phase from no ads to high CPM to normal CPM. The
 * façade methods filter calls by phase and network, and the manager keeps its own banner wish so
 * that a banner held back by a phase or a reset can be shown later.
 */
#include "ads/AdsManager.h"

#include "ads/BackEndHelpers.h"

#include "ads/AdsSystemFactory.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NamedTemplates.h"
#include "engine/Prefs.h"
#include "platform/AdDevice.h"
#include "shell/FirebaseManager.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <limits>

namespace Vandrel {

using backend::Trimmed;

namespace {

// A single-precision number in its shortest form that reads back the same ("3", "7.75").
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    // The conversion writes no terminating zero, so the end of the text is taken from the returned
    // pointer.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::int32_t AddSaturated(std::int32_t a, std::int32_t b) {
    // Added in 64 bits, where two 32-bit numbers cannot overflow: 2147483645 plus 10 is cut to
    // 2147483647 instead of turning negative.
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// Subscribes one relay: the back end's event raises the manager's event of the same role.
template <class... A>
void Relay(const void* owner, eng::Event<A...>* from, eng::Event<A...>& to) {
    // A null source means the event is not relayed for this back end, so callers can pass every
    // role without checking.
    if (!from) return;
    // The target is captured by reference, so it must outlive the subscription. The owner is the
    // key by which Unrelay finds it again.
    from->Subscribe(owner, [&to](A... args) {
        if (to.HasListeners()) to.Invoke(args...);
    });
}

template <class E>
void Unrelay(const void* owner, E* from) {
    if (from) from->Unsubscribe(owner);
}

}  // namespace

// ---- RemoteConfigStructure ----

void AdsManager::RemoteConfigStructure::RemoveNegatives() {
    // A negative time would shift the phase limits, so it counts as 0: a TimeNoAds of -5 means
    // that there is no phase without ads.
    for (std::int32_t* member : {&TimeNoAds, &TimeHighCPM, &RAM_Limit_GB, &LowEndTimeNoAds, &LowEndTimeHighCPM})
        if (*member < 0) *member = 0;
}

std::int32_t AdsManager::RemoteConfigStructure::GetTimeNoAds(bool isLowMemoryDevice) const {
    return isLowMemoryDevice ? LowEndTimeNoAds : TimeNoAds;
}

std::int32_t AdsManager::RemoteConfigStructure::GetTimeHighCPM(bool isLowMemoryDevice) const {
    return isLowMemoryDevice ? LowEndTimeHighCPM : TimeHighCPM;
}

// Members must be JSON integers within 32 bits: a fraction, a text or a flag is refused
// rather than read as some integer.
AdsManager::AdSettingsReading AdsManager::ReadAdSettings(const std::string& text) {
    AdSettingsReading reading;
    if (Trimmed(text).empty()) return reading;
    // With exceptions switched off, malformed text gives a discarded value that is tested below,
    // instead of a throw out of the start-up routine.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        reading.kind = AdSettingsReading::Kind::Rejected;
        reading.problem = "not JSON";
        return reading;
    }
    if (parsed.is_null()) return reading;
    if (!parsed.is_object()) {
        reading.kind = AdSettingsReading::Kind::Rejected;
        reading.problem = "not a JSON object";
        return reading;
    }
    RemoteConfigStructure& v = reading.value;
    const std::pair<const char*, std::int32_t*> members[] = {{"TimeNoAds", &v.TimeNoAds},
                                                             {"TimeHighCPM", &v.TimeHighCPM},
                                                             {"RAM_Limit_GB", &v.RAM_Limit_GB},
                                                             {"LowEndTimeNoAds", &v.LowEndTimeNoAds},
                                                             {"LowEndTimeHighCPM", &v.LowEndTimeHighCPM}};
    for (const auto& [name, target] : members) {
        const auto it = parsed.find(name);
        // A missing member is no error and keeps its default, so the remote text may set just some
        // of the values.
        if (it == parsed.end()) continue;
        bool fits = false;
        // The library also reports unsigned numbers as integers, so they are tested first, in
        // their own type; a huge one would otherwise wrap when read as signed. 3000000000 is
        // refused for its size, and 3.0 because it is stored as a fraction.
        if (it->is_number_unsigned()) fits = it->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
        else if (it->is_number_integer()) {
            const auto n = it->get<std::int64_t>();
            fits = n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
        }
        if (!fits) {
            // One bad member rejects the whole text. Members read before it are already in the
            // value, so callers must look at the kind first.
            reading.kind = AdSettingsReading::Kind::Rejected;
            reading.problem = std::string("member \"") + name + "\" is not a 32-bit integer";
            return reading;
        }
        *target = static_cast<std::int32_t>(it->get<std::int64_t>());
    }
    reading.kind = AdSettingsReading::Kind::Object;
    return reading;
}

// ---- Handlers ----

void AdsManager::Awake() {
    // The first manager to wake stays the instance, and later ones remove themselves.
    if (Instance && Instance.Get() != this) {
        eng::Destroy(static_cast<eng::Component*>(this));   // this component only, not its object
        return;
    }
    Instance = this;
}

void AdsManager::Start() {
    // Start may still reach a duplicate that is waiting to be destroyed, and it must not run a
    // second start-up.
    if (Instance.Get() != this) return;
    StartCoroutine(StartUpSequence());
}

void AdsManager::OnDisable() { UnsubscribeRelays(); }

void AdsManager::OnDestroy() {
    UnsubscribeRelays();
    // Only the registered manager clears the pointer, so the end of a duplicate leaves the real
    // one in place.
    if (Instance == this) Instance = nullptr;
}

// ---- Start-up ----

eng::Routine AdsManager::StartUpSequence() {
    if (m_enableDebugger) {
        // The debugger is created first and given until the end of the frame, so that it can be
        // listening before the lines below are logged.
        if (const eng::Template* debugger = eng::LoadTemplate(kDebuggerResource)) eng::Instantiate(*debugger);
        co_await eng::WaitEndOfFrame();
    }

    const platform::AdDevice device = platform::AdDevice::Read();
    m_desktopAdSettings = device.AdSettingsOverride();
    // Without a region no back end is created, and the façade methods answer as if nothing were
    // loaded.
    if (!DetectRegion(device)) co_return;

    CreateAdsSystem();
    // A missing back end does not end the routine: the later steps each check for it, and the
    // timing and phase are still worked out.
    if (!Backend()) {
        Log("AdsSystem could not be created, Ads will not be shown this session", AdLogContext::GENERAL, false);
        co_await eng::NextFrame();
    }
    co_await eng::WaitEndOfFrame();

    TrimIds();
    // The relays must be in place before Initialize below, or listeners of the manager would miss
    // the back end's start event and its first log lines.
    SubscribeRelays();

    m_memoryGB = static_cast<float>(device.SystemMemoryMB()) * (1.0f / 1024.0f);
    Log("RAM Memory: " + FloatText(m_memoryGB) + " GB", AdLogContext::GENERAL, false);

    // The instance is looked up on each check, since it may not exist yet. The back end stays
    // unstarted until the remote values are ready.
    auto remoteReady = [] { return FirebaseManager::Instance && FirebaseManager::Instance->IsRemoteReady(); };
    while (!remoteReady()) co_await eng::WaitSeconds(1.0f);

    // Unusable remote values end the start-up here, so the back end is never initialised and no
    // play time is counted.
    if (!ReadRemoteTiming()) co_return;

    // The limit itself is not low: with RAM_Limit_GB at 3, a device of 2.8 GB is low and one of
    // 3.0 GB is not. This choice selects which pair of times the phases use, so it has to come
    // before ChooseFirstPhase.
    m_isLowMemoryDevice = m_memoryGB < static_cast<float>(adsInfo.RAM_Limit_GB);
    Log(std::string(m_isLowMemoryDevice ? "LOW MEMORY DEVICE" : "HIGH MEMORY DEVICE") +
            " (LIMIT: " + std::to_string(adsInfo.RAM_Limit_GB) + "GB)",
        AdLogContext::GENERAL, true);
    Log("NO ADS: " + std::to_string(adsInfo.TimeNoAds), AdLogContext::GENERAL, true);
    Log("HIGH CPM: " + std::to_string(adsInfo.TimeHighCPM), AdLogContext::GENERAL, true);
    Log("LOWEND NO ADS: " + std::to_string(adsInfo.LowEndTimeNoAds), AdLogContext::GENERAL, true);
    Log("LOWEND HIGH CPM: " + std::to_string(adsInfo.LowEndTimeHighCPM), AdLogContext::GENERAL, true);

    // In Russia no phase is chosen and no play-time timer runs.
    if (m_currentRegion != Region::RUSSIA) ChooseFirstPhase();

    // Comes last, so that the ids, the relays and the phase are all set when the back end makes
    // its first requests.
    if (IAdsSystem* backend = Backend(); backend && !backend->IsSDKInitialized()) backend->Initialize();
}

bool AdsManager::DetectRegion(const platform::AdDevice& device) {
    const std::optional<std::string>& code = device.DefaultLocaleCountry();
    if (!code) {
        Log("The device locale could not be read, Ads will not be shown this session", AdLogContext::GENERAL, true);
        return false;
    }
    eng::LogInfo("LOCALE REGION CODE: " + *code);
    // The comparison is exact, so every other code, an empty one included, falls to the rest of
    // the world.
    const Region region = *code == "RU" ? Region::RUSSIA : Region::REST_OF_WORLD;
    // Stored before the event goes out, so a listener that asks the manager already finds the
    // region.
    m_currentRegion = region;
    Log("COUNTRY: " + *code + ", REGION: " + std::string(ToString(region)), AdLogContext::GENERAL, false);
    if (OnRegionDetected.HasListeners()) OnRegionDetected.Invoke(region);
    return true;
}

void AdsManager::CreateAdsSystem() {
    if (!m_currentRegion) return;
    m_adsSystem = Vandrel::CreateAdsSystem(*m_currentRegion, *gameObject());
}

void AdsManager::TrimIds() {
    // Only the ids of the region's own network are filled; the others keep their initial values.
    if (m_currentRegion == Region::RUSSIA) {
        m_levelPlayAppKey = Trimmed(m_androidLevelPlayAppKey);
        return;
    }
    // The high CPM id comes first in each pair and the normal one second; swapping them would
    // compile without a word.
    m_admobBannerID = {Trimmed(m_androidBannerID.m_highCPM), Trimmed(m_androidBannerID.m_normalCPM)};
    m_admobInterstitialID = {Trimmed(m_androidInterstitialID.m_highCPM), Trimmed(m_androidInterstitialID.m_normalCPM)};
    m_admobRewardedID = Trimmed(m_androidRewardedID);
    m_admobRewardedInterstitialID = Trimmed(m_androidRewardedInterstitialID);
    m_admobAppOpenAdID = Trimmed(m_androidAppOpenAdID);
}

bool AdsManager::ReadRemoteTiming() {
    // The desktop ad settings file may stand in for the remote value.
    std::string text;
    if (m_desktopAdSettings) {
        eng::LogInfo(std::string("[ads] \"") + REMOTE_CONFIG_JSON_NAME + "\" taken from the ad settings file");
        text = *m_desktopAdSettings;
    } else if (FirebaseManager::Instance) {
        text = FirebaseManager::Instance->GetRemoteString(REMOTE_CONFIG_JSON_NAME);
    }
    // Both sources pass through the same reading, so a settings file is held to the same rules as
    // the remote text.
    AdSettingsReading reading = ReadAdSettings(text);
    switch (reading.kind) {
        case AdSettingsReading::Kind::Object:
            // Negatives are removed before the values are stored, so the phase arithmetic sees
            // only zero or more.
            reading.value.RemoveNegatives();
            adsInfo = reading.value;
            Log("ADS INFO FROM REMOTE CONFIG", AdLogContext::GENERAL, true);
            return true;
        case AdSettingsReading::Kind::Empty:
            // An empty value is a normal case, not a failure: the defaults are put back and
            // start-up goes on.
            adsInfo = RemoteConfigStructure{};
            Log("ADS INFO DEFAULT", AdLogContext::GENERAL, true);
            return true;
        case AdSettingsReading::Kind::Rejected:
            break;
    }
    Log(std::string("\"") + REMOTE_CONFIG_JSON_NAME + "\" from remote config is unusable (" + reading.problem +
            "), Ads will not be shown this session",
        AdLogContext::GENERAL, true);
    return false;
}

// ---- Ad phases ----

void AdsManager::ChooseFirstPhase() {
    // A player with no stored time starts at 0. The value is in the same unit as the remote times,
    // since the two are compared directly.
    std::int32_t stored = eng::Prefs().GetInt(PLAYED_TIME_PPKEY, 0);
    if (stored < 0) {
        Log("Stored play time " + std::to_string(stored) + " is negative, counted as 0", AdLogContext::GENERAL, true);
        stored = 0;
    }
    m_lastStoredTime = stored;
    // Held in 64 bits, because the sum of two large 32-bit times would overflow.
    const std::int64_t noAds = adsInfo.GetTimeNoAds(m_isLowMemoryDevice);
    const std::int64_t highCPM = adsInfo.GetTimeHighCPM(m_isLowMemoryDevice);
    // Each limit belongs to the later phase. With 600 without ads and 1800 of high CPM, a stored
    // 599 is NO_ADS, 600 to 2399 is HIGH_CPM, and 2400 is NORMAL_CPM.
    const AdPhase phase = stored < noAds ? AdPhase::NO_ADS
                          : stored < noAds + highCPM ? AdPhase::HIGH_CPM
                                                     : AdPhase::NORMAL_CPM;
    // The first phase is set without raising OnAdPhaseChanged; that event reports only the later
    // moves.
    m_currentAdPhase = phase;

    // A banner asked for before the phase was known reached the back end, which keeps
    // its own wish and would serve it once its network starts. Clear that wish for the
    // no-ads phase; ours stays and is shown when the high-CPM phase begins.
    IAdsSystem* backend = Backend();
    if (phase == AdPhase::NO_ADS && backend && (backend->ShouldShowBanner() || backend->IsBannerShowing()))
        backend->DestroyBanner();

    // The normal phase is the last one, so play time is no longer counted once it is reached.
    if (phase != AdPhase::NORMAL_CPM) StartCoroutine(PlayTimeTimer());
}

eng::Routine AdsManager::PlayTimeTimer() {
    while (m_currentAdPhase != AdPhase::NORMAL_CPM) {
        // The wait comes before the count, so a step is added only after it has been played in
        // full.
        co_await eng::WaitSeconds(kPlayTimeStep);
        CountPlayTimeStep();
    }
}

void AdsManager::CountPlayTimeStep() {
    m_lastStoredTime = AddSaturated(m_lastStoredTime, static_cast<std::int32_t>(kPlayTimeStep));
    // The time is written at each step, but Save is called only when the phase changes.
    eng::Prefs().SetInt(PLAYED_TIME_PPKEY, m_lastStoredTime);

    const std::int64_t noAds = adsInfo.GetTimeNoAds(m_isLowMemoryDevice);
    const std::int64_t highCPM = adsInfo.GetTimeHighCPM(m_isLowMemoryDevice);
    if (m_currentAdPhase == AdPhase::NO_ADS) {
        // One step moves at most one phase on. If the high CPM time is 0, the high CPM phase still
        // lasts until the next step.
        if (m_lastStoredTime < noAds) return;
        m_currentAdPhase = AdPhase::HIGH_CPM;
        // The new phase is stored before the event is raised, so listeners that call back into the
        // façade are no longer held by the old one.
        if (OnAdPhaseChanged.HasListeners()) OnAdPhaseChanged.Invoke(m_currentAdPhase);
        Log("HIGH CPM IDs ENABLED", AdLogContext::GENERAL, true);
        eng::Prefs().Save();
        // Serves a banner wished for during the no-ads phase, when ShowBanner only recorded it.
        // The phase must already have changed, or the call would be held back again.
        if (m_currentBanner != BannerType::NONE) ShowBanner(m_currentBanner == BannerType::COLLAPSIBLE);
    } else if (m_lastStoredTime >= noAds + highCPM) {
        m_currentAdPhase = AdPhase::NORMAL_CPM;
        if (OnAdPhaseChanged.HasListeners()) OnAdPhaseChanged.Invoke(m_currentAdPhase);
        Log("NORMAL CPM IDs ENABLED", AdLogContext::GENERAL, true);
        eng::Prefs().Save();
        IAdsSystem* backend = Backend();
        // Only a banner that is wanted but not on screen is reset; one that is showing stays where
        // it is.
        if (backend && backend->ShouldShowBanner() && !backend->IsBannerShowing()) StartCoroutine(BannerReset());
    }
}

eng::Routine AdsManager::BannerReset() {
    // While this is set, ShowBanner records the wish and leaves the back end alone, so nothing is
    // requested in the middle of the reset.
    m_isBannerResetRunning = true;
    // Calls the back end directly: the manager's own DestroyBanner would also clear the wish that
    // is needed after the wait.
    if (IAdsSystem* backend = Backend()) backend->DestroyBanner();
    co_await eng::WaitSeconds(kBannerResetWait);
    // Must be cleared before the call below, which would otherwise return early and leave the
    // player without the banner.
    m_isBannerResetRunning = false;
    // The wish is read after the wait, so a banner hidden in the meantime stays hidden and a
    // changed kind is respected.
    if (m_currentBanner != BannerType::NONE) ShowBanner(m_currentBanner == BannerType::COLLAPSIBLE);
}

// ---- Settings and log ----

bool AdsManager::IsUsingAdFormat(AdFormat format) const {
    switch (format) {
        case AdFormat::BANNER: return m_useBanner;
        case AdFormat::INTERSTITIAL: return m_useInterstitial;
        case AdFormat::REWARDED: return m_useRewarded;
        case AdFormat::REWARDED_INTERSTITIAL: return m_useRewardedInterstitial;
        case AdFormat::APP_OPEN_AD: return m_useAppOpenAd;
    }
    // Reached only by a value outside the enumeration, which counts as switched off.
    return false;
}

void AdsManager::Log(const std::string& text, AdLogContext context, bool toEngineLog) {
    // The engine log is optional for each line, while listeners such as the on-screen log get all
    // of them.
    if (toEngineLog) eng::LogInfo("[ads] " + text);
    if (OnLogSent.HasListeners()) OnLogSent.Invoke(text, context);
}

// Layout sizes of 3 and above count as a tablet.
bool AdsManager::IsTablet() { return platform::AdDevice::Read().ScreenLayoutSize() > 2; }

// ---- Relays ----

void AdsManager::SubscribeRelays() {
    IAdsSystem* backend = Backend();
    // The flag keeps a second call from subscribing twice, which could deliver each event twice.
    if (!backend || m_relaysSubscribed) return;
    // This is a local copy of pointers, so clearing some of them below changes what is relayed and
    // not the back end's own events.
    AdsSystemEvents events = backend->StaticEvents();
    if (backend->NetworkName() == AdNetwork::LEVELPLAY) {
        // Roles that do not belong to the network in use are set to null, which both Relay and
        // Unrelay skip.
        events.OnRewardedInterstitialLoaded = events.OnRewardedInterstitialClicked = nullptr;
        events.OnAppOpenAdLoaded = events.OnAppOpenAdClosed = events.OnAppOpenAdClicked = nullptr;
        events.OnPaidEvent = nullptr;
    } else {
        events.OnImpressionDataReady = nullptr;
    }
    // The filtered list is kept so that UnsubscribeRelays removes exactly what was subscribed,
    // without having to ask the back end again.
    m_relayedEvents = events;
    m_relaysSubscribed = true;

    Relay(this, events.OnSDKInitialized, OnSDKInitialized);
    // Log lines go through Log instead of a plain relay, with the engine log switched off for
    // them.
    if (events.OnLogSent)
        events.OnLogSent->Subscribe(this, [this](const std::string& text, AdLogContext context) { Log(text, context, false); });
    Relay(this, events.OnBannerLoaded, OnBannerLoaded);
    Relay(this, events.OnBannerFailedToLoad, OnBannerFailedToLoad);
    Relay(this, events.OnBannerShown, OnBannerShown);
    Relay(this, events.OnBannerClicked, OnBannerClicked);
    Relay(this, events.OnInterstitialLoaded, OnInterstitialLoaded);
    Relay(this, events.OnInterstitialClosed, OnInterstitialClosed);
    Relay(this, events.OnInterstitialClicked, OnInterstitialClicked);
    Relay(this, events.OnRewardEarned, OnRewardEarned);
    Relay(this, events.OnRewardedLoaded, OnRewardedLoaded);
    Relay(this, events.OnRewardedClicked, OnRewardedClicked);
    Relay(this, events.OnAdStateChanged, OnAdStateChanged);
    Relay(this, events.OnMetricsUpdated, OnMetricsUpdated);
    Relay(this, events.OnRewardedInterstitialLoaded, OnRewardedInterstitialLoaded);
    Relay(this, events.OnRewardedInterstitialClicked, OnRewardedInterstitialClicked);
    Relay(this, events.OnAppOpenAdLoaded, OnAppOpenAdLoaded);
    Relay(this, events.OnAppOpenAdClosed, OnAppOpenAdClosed);
    Relay(this, events.OnAppOpenAdClicked, OnAppOpenAdClicked);
    // Paid events and impression data have separate targets, so listeners can tell which network
    // the revenue came from.
    Relay(this, events.OnPaidEvent, OnPaidEvent_Admob);
    Relay(this, events.OnImpressionDataReady, OnPaidEvent_LevelPlay);
}

// Nothing subscribes them again: a manager disabled once stays deaf to its back end.
void AdsManager::UnsubscribeRelays() {
    // OnDisable and OnDestroy both come here; the second call finds the flag down and does
    // nothing.
    if (!m_relaysSubscribed) return;
    const AdsSystemEvents& e = m_relayedEvents;
    Unrelay(this, e.OnSDKInitialized);
    Unrelay(this, e.OnLogSent);
    for (AdEvent* event : {e.OnBannerLoaded, e.OnBannerFailedToLoad, e.OnBannerShown, e.OnBannerClicked,
                           e.OnInterstitialLoaded, e.OnInterstitialClosed, e.OnInterstitialClicked, e.OnRewardEarned,
                           e.OnRewardedLoaded, e.OnRewardedClicked, e.OnRewardedInterstitialLoaded,
                           e.OnRewardedInterstitialClicked, e.OnAppOpenAdLoaded, e.OnAppOpenAdClosed,
                           e.OnAppOpenAdClicked})
        Unrelay(this, event);
    Unrelay(this, e.OnAdStateChanged);
    Unrelay(this, e.OnMetricsUpdated);
    Unrelay(this, e.OnPaidEvent);
    Unrelay(this, e.OnImpressionDataReady);
    m_relayedEvents = {};
    m_relaysSubscribed = false;
}

// ---- The façade ----

bool AdsManager::IsPrimaryBackend() const {
    const IAdsSystem* backend = Backend();
    return backend && backend->NetworkName() == AdNetwork::ADMOB;
}

void AdsManager::ShowBanner(bool collapsible) {
    // The wish is stored before anything can turn the call away, so a banner asked for in the
    // no-ads phase, during a reset or before the back end exists is not forgotten.
    m_currentBanner = collapsible ? BannerType::COLLAPSIBLE : BannerType::NORMAL;
    IAdsSystem* backend = Backend();
    if (InNoAdsPhase() || m_isBannerResetRunning || !backend) return;
    switch (backend->NetworkName()) {
        case AdNetwork::ADMOB: backend->ShowBanner(collapsible); break;
        // This network is always asked for a plain banner, although the manager's own wish still
        // remembers that a collapsible one was wanted.
        case AdNetwork::LEVELPLAY: backend->ShowBanner(false); break;
    }
}

// In the no-ads phase the back end is skipped, unless it still holds a banner (wished or
// on screen): a banner must always be removable.
void AdsManager::DestroyBanner() {
    // Cleared ahead of the early returns: a wish left behind would bring the banner back at the
    // next phase change or at the end of a reset.
    m_currentBanner = BannerType::NONE;
    IAdsSystem* backend = Backend();
    if (!backend) return;
    if (InNoAdsPhase() && !backend->ShouldShowBanner() && !backend->IsBannerShowing()) return;
    backend->DestroyBanner();
}

void AdsManager::HideBanner() {
    m_currentBanner = BannerType::NONE;
    IAdsSystem* backend = Backend();
    if (!backend) return;
    // The same exception as in DestroyBanner: a banner that the back end still holds can be hidden
    // in any phase.
    if (InNoAdsPhase() && !backend->ShouldShowBanner() && !backend->IsBannerShowing()) return;
    backend->HideBanner();
}

bool AdsManager::IsBannerShowing() const { return Backend() && Backend()->IsBannerShowing(); }
bool AdsManager::ShouldShowBanner() const { return Backend() && Backend()->ShouldShowBanner(); }
// With no back end the height is 0, so a layout that leaves room for the banner leaves none.
float AdsManager::GetBannerHeight() const { return Backend() ? Backend()->GetBannerHeight() : 0.0f; }

bool AdsManager::IsInterstitialAdLoaded() const {
    // Interstitials are reported as not loaded in the no-ads phase, whatever the back end holds,
    // so this agrees with ShowInterstitialAd.
    return !InNoAdsPhase() && Backend() && Backend()->IsInterstitialAdLoaded();
}

bool AdsManager::WillInterstitialBeShown() const {
    return !InNoAdsPhase() && Backend() && Backend()->WillInterstitialBeShown();
}

void AdsManager::ShowInterstitialAd() {
    if (!InNoAdsPhase() && Backend()) Backend()->ShowInterstitialAd();
}

// Rewarded advertisements are not subject to the no-ads phase, neither here nor in ShowRewarded.
bool AdsManager::IsRewardedAdLoaded() const { return Backend() && Backend()->IsRewardedAdLoaded(); }

void AdsManager::ShowRewarded() {
    if (Backend()) Backend()->ShowRewarded();
}

bool AdsManager::IsRewardedInterstitialAdLoaded() const {
    // Needs the primary network but ignores the phase, like the other rewarded format. The network
    // check also covers a missing back end, so the call after it has an object to work on.
    return IsPrimaryBackend() && Backend()->IsRewardedInterstitialAdLoaded();
}

void AdsManager::ShowRewardedInterstitial() {
    if (IsPrimaryBackend()) Backend()->ShowRewardedInterstitial();
}

bool AdsManager::IsAppOpenAdLoaded() const {
    // App-open advertisements meet both conditions: the phase must allow them and the primary
    // network must be in use.
    return !InNoAdsPhase() && IsPrimaryBackend() && Backend()->IsAppOpenAdLoaded();
}

void AdsManager::ShowAppOpenAd() {
    if (!InNoAdsPhase() && IsPrimaryBackend()) Backend()->ShowAppOpenAd();
}

void AdsManager::SetAppPausedInternally() {
    // Passed on in every phase, since it only tells the back end about a pause and shows nothing.
    if (IsPrimaryBackend()) Backend()->SetAppPausedInternally();
}

}  // namespace Vandrel
