/*
 * Holds the app behind a loading overlay at launch and, once the launch count reaches the
 * configured frequency, shows an app-open advertisement first. LaunchCheck stops the app, counts
 * the launch and starts a timed wait; from there load and close events, log lines, pauses and
 * time-outs carry it on. All paths end in Hide, where m_released lets the first arrival start the
 * app and turns later ones away.
 */
#include "ads/AppOpenAdLoading.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

#include <algorithm>
#include <limits>

namespace Vandrel {

void AppOpenAdLoading::Awake() {
    m_maxTimeInSeconds = std::clamp(m_maxTimeInSeconds, 1.0f, 10.0f);
    if (m_loadingOverlay) m_loadingOverlay->SetActive(false);
}

void AppOpenAdLoading::Start() { LaunchCheck(); }

void AppOpenAdLoading::OnDestroy() { StopListening(); }

void AppOpenAdLoading::StopListening() {
    AdsManager::OnAppOpenAdLoaded.Unsubscribe(this);
    AdsManager::OnAppOpenAdClosed.Unsubscribe(this);
    AdsManager::OnLogSent.Unsubscribe(this);
}

void AppOpenAdLoading::LaunchCheck() {
    m_maxTimeInSeconds = std::clamp(m_maxTimeInSeconds, 1.0f, 10.0f);
    StopApp();
    AdsManager* manager = AdsManager::Instance.Get();
    if (!manager || !manager->IsUsingAdFormat(AdFormat::APP_OPEN_AD) || !manager->m_checkForAppOpenAdAtStartup) {
        Hide();
        return;
    }
    // Cleared on the manager, so a second check against the same manager releases at once and
    // counts no further launch.
    manager->m_checkForAppOpenAdAtStartup = false;

    // A frequency of 0 (or less) makes no launch an app-open launch.
    const std::int64_t opened = std::int64_t{eng::Prefs().GetInt(PP_TIMES_OPENED, 0)} + 1;
    const int frequency = manager->m_appOpenAdFrequency;
    // With a frequency of 2, a stored 0 gives opened 1, an ordinary launch that stores 1; the next
    // gives 2, and 2 % 2 == 0 shows the advertisement and stores 0.
    const bool appOpenLaunch = frequency > 0 && opened % frequency == 0;
    const std::int64_t stored = appOpenLaunch ? 0 : std::min<std::int64_t>(opened, std::numeric_limits<int>::max());
    eng::Prefs().SetInt(PP_TIMES_OPENED, static_cast<int>(stored));
    eng::Prefs().Save();

    bool alreadyLoaded = false;
    if (appOpenLaunch) {
        alreadyLoaded = manager->IsAppOpenAdLoaded();
        if (!alreadyLoaded) AdsManager::OnAppOpenAdLoaded.Subscribe(this, [this] { OnAppOpenAdLoaded(); });
        AdsManager::OnAppOpenAdClosed.Subscribe(this, [this] { OnAppOpenAdClosed(); });
    }
    m_waitRoutine = StartCoroutine(WaitRoutine(!appOpenLaunch, alreadyLoaded));
}

eng::Routine AppOpenAdLoading::WaitRoutine(bool ordinaryLaunch, bool alreadyLoaded) {
    Show();
    if (!ordinaryLaunch && alreadyLoaded) {
        co_await eng::WaitSeconds(1.0f);
        if (!m_released) ShowTheAd();
        co_return;
    }
    // An ordinary launch keeps the overlay up for this whole time too; on an app-open launch it is
    // the limit for loading.
    co_await eng::WaitSeconds(m_maxTimeInSeconds);
    if (!ordinaryLaunch) AdsManager::OnAppOpenAdLoaded.Unsubscribe(this);
    Hide();
}

void AppOpenAdLoading::OnAppOpenAdLoaded() {
    // Without this the wait would run out and release the app while the advertisement is being
    // shown.
    StopCoroutine(m_waitRoutine);
    AdsManager::OnAppOpenAdLoaded.Unsubscribe(this);
    if (!m_released) ShowTheAd();
}

void AppOpenAdLoading::OnAppOpenAdClosed() { Hide(); }

void AppOpenAdLoading::ShowTheAd() {
    AdsManager* manager = AdsManager::Instance.Get();
    if (!manager) {
        Hide();
        return;
    }
    m_adAskedFor = true;
    // Subscribed before the show request, so that a refusal logged during the call itself is
    // heard.
    AdsManager::OnLogSent.Subscribe(this, [this](const std::string& text, AdLogContext context) { OnAdsLogLine(text, context); });
    StartCoroutine(ReleaseUnlessOpened());
    manager->ShowAppOpenAd();
}

// The back ends end every refusal with "cancelled" and report a failed show with its tag.
void AppOpenAdLoading::OnAdsLogLine(const std::string& text, AdLogContext context) {
    if (context != AdLogContext::APP_OPEN_AD || m_released) return;
    if (text.ends_with("cancelled") || text.starts_with("[AppOpenAd.OnFailedToShowEvent]")) {
        eng::LogInfo("launch screen: the app-open advertisement did not show; starting the app");
        Hide();
    }
}

void AppOpenAdLoading::OnApplicationPause(bool paused) {
    // Pauses before the show request say nothing about the advertisement and are ignored.
    if (!m_adAskedFor || m_released) return;
    if (paused) {
        m_adOpened = true;   // a full-screen advertisement took the foreground
        return;
    }
    // The close event gets m_showTimeoutSeconds to arrive after the return to the foreground.
    if (m_adOpened) StartCoroutine(ReleaseUnlessClosed());
}

eng::Routine AppOpenAdLoading::ReleaseUnlessOpened() {
    co_await eng::WaitSecondsRealtime(m_showTimeoutSeconds);
    if (m_released || m_adOpened) co_return;
    eng::LogInfo("launch screen: the app-open advertisement did not open in time; starting the app");
    Hide();
}

eng::Routine AppOpenAdLoading::ReleaseUnlessClosed() {
    co_await eng::WaitSecondsRealtime(m_showTimeoutSeconds);
    if (m_released) co_return;
    eng::LogInfo("launch screen: the app came back without the advertisement's close; starting the app");
    Hide();
}

void AppOpenAdLoading::Show() {
    if (m_loadingOverlay) m_loadingOverlay->SetActive(true);
}

// Releases the app once: later closes, time-outs or refusals find it released.
void AppOpenAdLoading::Hide() {
    if (m_released) return;
    m_released = true;
    StopListening();
    if (m_loadingOverlay) m_loadingOverlay->SetActive(false);
    InitApp();
}

}  // namespace Vandrel
