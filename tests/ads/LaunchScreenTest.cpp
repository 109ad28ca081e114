// The app-open launch screen: which launches wait for an advertisement, the stored launch
// count, when the app is released, and that it is released exactly once even when the
// advertisement is refused, fails or never answers.
#include "AdsFixture.h"
#include "ads/AppOpenAdLoading.h"
#include "engine/Time.h"

namespace {

using Vandrel::AppOpenAdLoading;

// What the simulated network does with a show request.
enum class Show { Opens, Refused, Fails, Silent };
// What happens later, at a virtual time.
enum class Later { AdLoads, AdCloses, AppResumesOnly, StrayClose, ScreenDestroyed };

// Entries must be listed in ascending time, because the loop looks only at the next pending one
// and a late entry would hold back those behind it.
struct Timed {
    float at;
    Later what;
};

// One launch and its expected outcome. Times are virtual seconds from the start of the run.
struct LaunchCase {
    const char* name;
    // The stored count rises by one per launch and returns to 0 on reaching the frequency, which
    // makes that launch an app-open one. With 2, a stored 1 gives 0 and waits for an ad, while a
    // stored 0 gives 1 and is ordinary. With 0 it never wraps, so 5 becomes 6.
    int frequency;
    int storedBefore;      // -1: nothing stored
    bool useAppOpen;
    bool loadedAtStart;
    Show show;
    std::vector<Timed> later;
    int storedAfter;       // -1: still nothing stored
    bool overlayShown;
    int adsAskedFor;       // ShowAppOpenAd calls that reached the back end
    float releasedAt;      // when the app may start (<0: never)
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class LaunchTable : public AdsFixture, public ::testing::WithParamInterface<LaunchCase> {
protected:
    AppOpenAdLoading* screen = nullptr;
    eng::GameObject* overlay = nullptr;
    int stops = 0;
    std::vector<float> releases;
    // Latched during the run, because the overlay is hidden again at release and a check at the
    // end would miss it.
    bool overlaySeen = false;
};

TEST_P(LaunchTable, AppIsReleasedOnceAtTheRightMoment) {
    const LaunchCase& c = GetParam();
    if (c.storedBefore >= 0) {
        eng::Prefs().SetInt(AppOpenAdLoading::PP_TIMES_OPENED, c.storedBefore);
        eng::Prefs().Save();
    }
    // The show callback only sets these flags, and the loop below acts on them before the next
    // step, so the pause or failure arrives after the show call has returned.
    bool pauseNextFrame = false;
    bool failNextFrame = false;
    // Has to be installed before Launch, which creates the back end that it prepares.
    onBackendMade = [&](RecordingAdsSystem& b) {
        b.answer = c.loadedAtStart;
        b.onShowAppOpenAd = [&] {
            switch (c.show) {
                case Show::Opens: pauseNextFrame = true; break;   // never inside the call
                case Show::Refused:
                    // Raised inside the show call, unlike a failure, so the screen must cope with
                    // being released before its own request returns.
                    RecordingAdsSystem::OnLogSent.Invoke("AppOpenAd ad not loaded. Show AppOpenAd cancelled",
                                                         Vandrel::AdLogContext::APP_OPEN_AD);
                    break;
                case Show::Fails: failNextFrame = true; break;
                case Show::Silent: break;
            }
        };
    };
    // A failed fetch leaves the phase unset, and the manager lets app-open calls through in that
    // state, so the screen's behaviour is tested without the phase gate.
    Launch(std::nullopt, /*remoteFails=*/true,
           [&](AdsManager& m) {
               m.m_useAppOpenAd = c.useAppOpen;
               m.m_appOpenAdFrequency = c.frequency;
           },
           [&] {
               eng::GameObject* go = eng::GameObject::Create("Launch");
               // The overlay is a child of the screen's object and is destroyed with it, hence the
               // IsAlive checks further down.
               overlay = eng::GameObject::Create("Overlay", &go->transform);
               screen = go->AddComponent<AppOpenAdLoading>();
               screen->m_loadingOverlay = overlay;
               screen->m_StopApp.AddListener([&] { ++stops; });
               screen->m_InitApp.AddListener([&] { releases.push_back(eng::Time::time()); });
           });
    std::size_t next = 0;
    // Runs on past the latest expected release, at 8 s, so that a second release would still be
    // recorded.
    while (eng::Time::time() < 12.0f) {
        overlaySeen = overlaySeen || (overlay->IsAlive() && overlay->activeSelf());
        if (pauseNextFrame) {
            pauseNextFrame = false;
            runner->Pause(true);
        }
        if (failNextFrame) {
            failNextFrame = false;
            RecordingAdsSystem::OnLogSent.Invoke("[AppOpenAd.OnFailedToShowEvent]: Internal error <b>x</b>",
                                                 Vandrel::AdLogContext::APP_OPEN_AD);
        }
        // A loop rather than a single check, so that entries falling due on the same frame are all
        // delivered on it.
        while (next < c.later.size() && eng::Time::time() >= c.later[next].at) {
            switch (c.later[next].what) {
                case Later::AdLoads: RecordingAdsSystem::OnAppOpenAdLoaded.Invoke(); break;
                case Later::AdCloses:
                    // The app resumes before the close is reported. AppResumesOnly leaves the
                    // close out, so there only the time-out can release the app.
                    runner->Pause(false);
                    RecordingAdsSystem::OnAppOpenAdClosed.Invoke();
                    break;
                case Later::AppResumesOnly: runner->Pause(false); break;
                case Later::StrayClose: RecordingAdsSystem::OnAppOpenAdClosed.Invoke(); break;
                case Later::ScreenDestroyed: eng::Destroy(screen->gameObject()); break;
            }
            ++next;
        }
        runner->Step();
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(eng::Prefs().GetInt(AppOpenAdLoading::PP_TIMES_OPENED, -1), c.storedAfter);
    // Reads the count through a separate prefs object over the same directory, so a value held
    // only in memory would not pass.
    EXPECT_EQ(eng::PlainPrefs(dataDir).GetInt(AppOpenAdLoading::PP_TIMES_OPENED, -1), c.storedAfter);   // persisted
    EXPECT_EQ(overlaySeen, c.overlayShown);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->CountOf("ShowAppOpenAd"), c.adsAskedFor);
    // Only the destroyed screen expects no release: neither its wait nor the later events may call
    // the listener.
    if (c.releasedAt < 0) {
        EXPECT_TRUE(releases.empty());
    } else {
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_NEAR(releases[0], c.releasedAt, 0.05f);
        if (overlay->IsAlive()) {
            EXPECT_FALSE(overlay->activeSelf());
        }
    }
}

// The release times follow from three spans: an ordinary wait ends at 2 s, an ad loaded at the
// start is asked for at 1 s, and the time-out is 5 s. A silent show therefore releases at 1 + 5 =
// 6, and a return at 3 without a close at 3 + 5 = 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchTable,
    ::testing::Values(
        LaunchCase{"frequency_2_first_launch_is_ordinary", 2, -1, true, false, Show::Opens, {}, 1, true, 0, 2.0f},
        LaunchCase{"frequency_2_second_launch_waits_in_vain", 2, 1, true, false, Show::Opens, {}, 0, true, 0, 2.0f},
        LaunchCase{"frequency_2_third_launch_is_ordinary_again", 2, 0, true, true, Show::Opens, {}, 1, true, 0, 2.0f},
        LaunchCase{"frequency_1_loaded_ad_shows_after_a_second", 1, 0, true, true, Show::Opens,
                   {{5.0f, Later::AdCloses}, {7.0f, Later::StrayClose}}, 0, true, 1, 5.0f},
        LaunchCase{"frequency_1_ad_loading_during_the_wait_shows_at_once", 1, -1, true, false, Show::Opens,
                   {{0.5f, Later::AdLoads}, {3.0f, Later::AdCloses}}, 0, true, 1, 3.0f},
        LaunchCase{"frequency_1_ad_loading_after_the_wait_is_not_shown", 1, -1, true, false, Show::Opens,
                   {{2.5f, Later::AdLoads}}, 0, true, 0, 2.0f},
        LaunchCase{"refused_show_releases_at_once", 1, 0, true, true, Show::Refused, {}, 0, true, 1, 1.0f},
        LaunchCase{"failed_show_releases_at_once", 1, 0, true, true, Show::Fails, {}, 0, true, 1, 1.0f},
        LaunchCase{"unanswered_show_releases_after_the_time_out", 1, 0, true, true, Show::Silent, {}, 0, true, 1, 6.0f},
        LaunchCase{"return_without_a_close_releases_after_the_time_out", 1, 0, true, true, Show::Opens,
                   {{3.0f, Later::AppResumesOnly}}, 0, true, 1, 8.0f},
        LaunchCase{"stray_close_during_the_wait_releases_once", 1, 0, true, false, Show::Opens,
                   {{0.5f, Later::StrayClose}}, 0, true, 0, 0.5f},
        LaunchCase{"frequency_0_is_never_an_app_open_launch", 0, 5, true, true, Show::Opens, {}, 6, true, 0, 2.0f},
        LaunchCase{"format_off_releases_at_once_and_counts_nothing", 2, -1, false, true, Show::Opens, {}, -1, false, 0, 0.0f},
        LaunchCase{"destroyed_while_waiting_hears_nothing_more", 1, -1, true, false, Show::Opens,
                   {{0.5f, Later::ScreenDestroyed}, {1.0f, Later::AdLoads}, {1.5f, Later::StrayClose}}, 0, true, 0, -1.0f}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

using LaunchScreenTest = AdsFixture;

// The first screen uses up the manager's start-up check, so a second one in the same run neither
// waits nor touches the stored count.
TEST_F(LaunchScreenTest, CheckRunsOncePerRunSoASecondScreenReleasesAtOnce) {
    int releasedFirst = 0, releasedSecond = 0;
    Launch(std::nullopt, true, [](AdsManager& m) { m.m_useAppOpenAd = true; },
           [&] {
               auto* first = eng::GameObject::Create("Launch")->AddComponent<AppOpenAdLoading>();
               first->m_InitApp.AddListener([&] { ++releasedFirst; });
           });
    EXPECT_FALSE(Manager().m_checkForAppOpenAdAtStartup);
    auto* second = eng::GameObject::Create("Launch again")->AddComponent<AppOpenAdLoading>();
    second->m_InitApp.AddListener([&] { ++releasedSecond; });
    runner->Step();
    EXPECT_EQ(releasedSecond, 1);
    // The first screen is still in its own wait here, so the second one's release must not have
    // ended it.
    EXPECT_EQ(releasedFirst, 0);
    EXPECT_EQ(eng::Prefs().GetInt(AppOpenAdLoading::PP_TIMES_OPENED, -1), 1);   // counted once
    // Just over the 2 s wait, enough for the first screen to release once by itself.
    runner->StepSeconds(2.1f);
    EXPECT_EQ(releasedFirst, 1);
}

}  // namespace
